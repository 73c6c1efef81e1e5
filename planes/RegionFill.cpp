/*
 * Turns region masks into one RGBA picture in two passes. The first writes the index of the owning
 * row into a grid with one entry per texel; the second colours each owned texel and darkens it by
 * comparing its owner with those of its four neighbours. Edges can only be found once the grid is
 * complete, because a later mask may still take a neighbour over.
 */
#include "planes/RegionFill.h"

std::vector<uint8_t> RegionFill::paint(int rows, const std::function<RegionMask(int)>& maskOf,
                                       const std::function<QColor(int)>& colourOf)
{
    constexpr int w = RegionMask::planeWidth;
    constexpr int h = RegionMask::planeHeight;
    std::vector<int> owner(static_cast<size_t>(w) * h, -1);
    // the last row first, so earlier rows paint over later ones
    for (int row = rows - 1; row >= 0; --row) {
        const RegionMask mask = maskOf(row);
        mask.forEachTexel([&owner, row](int column, int line) {
            // The index needs no check here, as forEachTexel visits texels inside the plane only.
            owner[static_cast<size_t>(line) * w + static_cast<size_t>(column)] = row;
        });
    }

    std::vector<QColor> colours(static_cast<size_t>(rows > 0 ? rows : 0));
    std::vector<bool> known(colours.size(), false);
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(y) * w + static_cast<size_t>(x);
            const int o = owner[at];
            if (o < 0)
                continue;
            if (!known[static_cast<size_t>(o)]) {
                colours[static_cast<size_t>(o)] = colourOf(o);
                known[static_cast<size_t>(o)] = true;
            }
            // A border between two regions is one texel wide: the texel right of or above it.
            // Towards the outside every region draws its own edge.
            const auto at2 = [&owner](int cx, int cy) {
                return cx < 0 || cx >= w || cy < 0 || cy >= h
                           ? -1
                           : owner[static_cast<size_t>(cy) * w + static_cast<size_t>(cx)];
            };
            // With owners 0, 0, 1, 1 along a line, the third texel is darkened because its left
            // neighbour differs, while the second is not, because its right neighbour is a region
            // and not -1.
            const bool edge =
                at2(x - 1, y) != o || at2(x, y - 1) != o || at2(x + 1, y) < 0 || at2(x, y + 1) < 0;
            const QColor& c = colours[static_cast<size_t>(o)];
            const float shade = edge ? edgeShade : 1.0f;
            rgba[at * 4 + 0] = static_cast<uint8_t>(c.red() * shade);
            rgba[at * 4 + 1] = static_cast<uint8_t>(c.green() * shade);
            rgba[at * 4 + 2] = static_cast<uint8_t>(c.blue() * shade);
            rgba[at * 4 + 3] = 255;
        }
    }
    return rgba;
}
