#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Translucent round points of one colour laid one over another in a picture of whole pixels, the
// way blending draws them: where points overlap, what lies under shows through each of them in
// turn, so a dense patch comes out more opaque than a single point. Worked out on the CPU, so a
// hundred thousand points cost a pass over their pixels and one picture to draw, rather than a
// primitive each for the driver; and checked without OpenGL.
class ScatterSplat
{
public:
    // A picture of `width` x `height` pixels, nothing laid yet.
    ScatterSplat(int width, int height);

    // Lays a disc of `diameter` pixels and opacity `alpha` centred at (x, y), in pixels from the
    // bottom-left corner. The centre is taken to the nearest pixel centre (odd diameters) or
    // pixel corner (even ones), as a point of that size is drawn; the rim is smoothed over a
    // pixel. Parts outside the picture are cut off.
    void add(float x, float y, float diameter, float alpha);
    // The same disc in its own colour (red, green, blue from 0 to 1), laid over what lies under
    // it as blending lays it. A picture laid this way is read with the colourless rgba(box).
    void add(float x, float y, float diameter, float alpha, const std::array<float, 3>& colour);

    // How much of what lies under a pixel the points leave showing: 1 where none lies.
    float clearAt(int x, int y) const;
    // The pixels within the squares of the discs laid (a pixel about each disc), as a
    // rectangle; empty (width 0) before the first.
    struct Box
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    Box touched() const;
    // The pixels of `box` as RGBA bytes, bottom row first: every pixel the colour (red, green,
    // blue), with the opacity the points there add up to (0 where none lies).
    std::vector<std::uint8_t> rgba(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                   const Box& box) const;
    // The same of the whole picture.
    std::vector<std::uint8_t> rgba(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;
    // The pixels of `box` of a picture laid in colours: each pixel the colour its points blend
    // to, with the opacity they add up to; black and clear where none lies.
    std::vector<std::uint8_t> rgba(const Box& box) const;

    int width() const { return w; }
    int height() const { return h; }

    // The share of each pixel of a disc's square that the disc covers, row by row, for a disc of
    // `diameter` pixels laid as add() lays it; the square is `size` pixels wide.
    static std::vector<float> discMask(int diameter, int& size);

private:
    const std::vector<float>& maskFor(int diameter, int& size);
    // The part of `box` inside the picture.
    Box inside(const Box& box) const;
    // Lays a disc; with `colour`, blends it into the colours too.
    void lay(float x, float y, float diameter, float alpha, const float* colour);

    int w = 0;
    int h = 0;
    std::vector<float> clear;
    // Red, green and blue per pixel, weighted by the opacity laid there; empty until the first
    // disc of a colour of its own.
    std::vector<float> paint;
    // The touched pixels span left to right - 1 and bottom to top - 1.
    int left = 0;
    int right = 0;
    int bottom = 0;
    int top = 0;
    // Masks made so far, by diameter.
    std::vector<std::vector<float>> masks;
    std::vector<int> maskSizes;
};
