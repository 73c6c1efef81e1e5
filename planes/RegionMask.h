#pragma once

#include "planes/MapLayout.h"

#include <cmath>

// The texels of the plane's 1024 x 768 texture that one region's cut-out covers as the map draws
// it: the picture centred on the region's anchor, one picture pixel per texel, each texel showing
// the pixel under its centre. A texel belongs to the region where that pixel is fully opaque (the
// rule picking uses); a picture without alpha covers nothing.
class RegionMask
{
public:
    static constexpr int planeWidth = 1024;
    static constexpr int planeHeight = 768;

    explicit RegionMask(const MapLayout::Picture& picture);

    bool isEmpty() const { return !usable; }
    // Whether texel (column, row), counted from the plane's left and bottom edges, shows the
    // region.
    bool covers(int column, int row) const;
    // The side of the largest dot, up to `largest` pixels, that is no larger than the region: it
    // fits in a square of the region's opaque pixels, wherever that lies, and covers at most a
    // quarter of them, so the region still shows around it. 0 for a region of fewer than four
    // opaque pixels.
    int dotSize(int largest) const;

    // Calls visit(column, row) for every texel inside the plane the region covers.
    template <class Visit> void forEachTexel(Visit visit) const
    {
        if (!usable)
            return;
        const auto* pixels = picture.pixels;
        for (int py = 0; py < picture.height; ++py) {
            const int row = static_cast<int>(std::ceil(py + originY - 0.5));
            if (row < 0 || row >= planeHeight)
                continue;
            const uint8_t* line = pixels + static_cast<int64_t>(py) * picture.width * 4;
            for (int px = 0; px < picture.width; ++px) {
                if (line[px * 4 + 3] != 255)
                    continue;
                const int column = static_cast<int>(std::ceil(px + originX - 0.5));
                if (column >= 0 && column < planeWidth)
                    visit(column, row);
            }
        }
    }

private:
    MapLayout::Picture picture;
    // The picture's lower left corner, in texels.
    double originX = 0.0;
    double originY = 0.0;
    bool usable = false;
};
