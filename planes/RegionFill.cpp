#include "planes/RegionFill.h"

#include <algorithm>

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

int RegionFill::paintUncovered(std::vector<uint8_t>& rgba, const std::vector<uint8_t>& land,
                               const QColor& colour)
{
    if (land.size() != rgba.size())
        return 0;
    int painted = 0;
    for (size_t at = 0; at + 3 < rgba.size(); at += 4) {
        if (rgba[at + 3] != 0 || land[at + 3] != 255)
            continue;
        rgba[at + 0] = static_cast<uint8_t>(colour.red());
        rgba[at + 1] = static_cast<uint8_t>(colour.green());
        rgba[at + 2] = static_cast<uint8_t>(colour.blue());
        rgba[at + 3] = 255;
        ++painted;
    }
    return painted;
}

std::array<float, 4> RegionFill::emptiestCorner(const std::vector<uint8_t>& rgba, float width,
                                                float height)
{
    constexpr int w = RegionMask::planeWidth;
    constexpr int h = RegionMask::planeHeight;
    constexpr float inset = 6.0f;
    const float right = w - inset;
    const float top = h - inset;
    const std::array<std::array<float, 4>, 4> corners{{
        {right - width, inset, right, inset + height},
        {inset, inset, inset + width, inset + height},
        {right - width, top - height, right, top},
        {inset, top - height, inset + width, top},
    }};
    const auto filled = [&](const std::array<float, 4>& box) {
        if (rgba.size() != static_cast<size_t>(w) * h * 4)
            return 0;
        int count = 0;
        for (int y = std::max(0, static_cast<int>(box[1]));
             y < std::min(h, static_cast<int>(box[3])); ++y)
            for (int x = std::max(0, static_cast<int>(box[0]));
                 x < std::min(w, static_cast<int>(box[2])); ++x)
                count += rgba[(static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4 + 3] != 0;
        return count;
    };
    std::array<float, 4> best = corners[0];
    int fewest = filled(best);
    for (size_t i = 1; i < corners.size() && fewest > 0; ++i) {
        const int count = filled(corners[i]);
        if (count < fewest) {
            fewest = count;
            best = corners[i];
        }
    }
    return best;
}
