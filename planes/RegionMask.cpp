#include "planes/RegionMask.h"

#include <algorithm>
#include <vector>

RegionMask::RegionMask(const MapLayout::Picture& p)
    : picture(p), originX(planeWidth * double(p.anchorX) - p.width / 2.0),
      originY(planeHeight * double(p.anchorY) - p.height / 2.0),
      usable(p.bitsPerPixel == 32 && p.pixels && p.width > 0 && p.height > 0 &&
             p.size >= static_cast<int64_t>(p.width) * p.height * 4 && std::isfinite(originX) &&
             std::isfinite(originY))
{
}

bool RegionMask::covers(int column, int row) const
{
    if (!usable)
        return false;
    // the picture pixel under the texel's centre
    const double px = std::floor(column + 0.5 - originX);
    const double py = std::floor(row + 0.5 - originY);
    if (!(px >= 0.0 && px < picture.width && py >= 0.0 && py < picture.height))
        return false;
    const int64_t index = static_cast<int64_t>(py) * picture.width + static_cast<int64_t>(px);
    return picture.pixels[index * 4 + 3] == 255;
}

int RegionMask::dotSize(int largest) const
{
    if (!usable || largest <= 0)
        return 0;
    // The side of the largest opaque square ending at each pixel of a row, from the row before
    // (the usual running minimum), and the count of opaque pixels.
    std::vector<int> above(static_cast<size_t>(picture.width) + 1, 0);
    std::vector<int> current(above.size(), 0);
    int square = 0;
    int64_t area = 0;
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* line = picture.pixels + static_cast<int64_t>(y) * picture.width * 4;
        for (int x = 0; x < picture.width; ++x) {
            const auto at = static_cast<size_t>(x) + 1;
            const bool opaque = line[x * 4 + 3] == 255;
            current[at] = opaque ? 1 + std::min({above[at], above[at - 1], current[at - 1]}) : 0;
            square = std::max(square, current[at]);
            area += opaque ? 1 : 0;
        }
        std::swap(above, current);
    }
    // A dot that takes at most a quarter of the region leaves its colour showing around it.
    const auto quarter = static_cast<int>(std::floor(std::sqrt(static_cast<double>(area) / 4.0)));
    return std::min({largest, square, quarter});
}
