#pragma once

#include <cstdint>
#include <vector>

// Opaque square dots laid into a picture of whole pixels on the CPU, covering the very pixels
// that OpenGL draws for a point of that size without smoothing: a map with a million dots costs
// a pass over their pixels and one picture, not a primitive each for the driver. Checked
// without OpenGL.
class DotSquares
{
public:
    DotSquares(int width, int height);

    // A dot `size` pixels wide at (x, y) in window pixels from the bottom-left corner. Its
    // first column is floor(x - size / 2 + 0.5), and likewise its first row, as a point is
    // rasterised; parts outside the picture are cut off.
    void add(float x, float y, int size);
    bool coveredAt(int x, int y) const;
    // The picture as RGBA bytes, bottom row first: the colour, opaque where a dot lies and
    // clear elsewhere.
    std::vector<std::uint8_t> rgba(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;

    int width() const { return w; }
    int height() const { return h; }

private:
    int w;
    int h;
    std::vector<std::uint8_t> covered;
};
