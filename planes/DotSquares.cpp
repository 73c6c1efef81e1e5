#include "planes/DotSquares.h"

#include <algorithm>
#include <cmath>

DotSquares::DotSquares(int width, int height)
    : w(std::max(width, 0)), h(std::max(height, 0)),
      covered(static_cast<size_t>(w) * static_cast<size_t>(h), 0)
{
}

void DotSquares::add(float x, float y, int size)
{
    if (size <= 0 || !std::isfinite(x) || !std::isfinite(y))
        return;
    const double half = size / 2.0;
    const double left = std::floor(double(x) - half + 0.5);
    const double bottom = std::floor(double(y) - half + 0.5);
    // far outside: nothing to lay, and no integer overflow on the way
    if (left >= w || bottom >= h || left + size <= 0 || bottom + size <= 0)
        return;
    const int x0 = std::max(0, static_cast<int>(left));
    const int y0 = std::max(0, static_cast<int>(bottom));
    const int x1 = std::min(w, static_cast<int>(left) + size);
    const int y1 = std::min(h, static_cast<int>(bottom) + size);
    for (int row = y0; row < y1; ++row)
        std::fill_n(covered.begin() + static_cast<long>(row) * w + x0, x1 - x0, std::uint8_t(1));
}

bool DotSquares::coveredAt(int x, int y) const
{
    return x >= 0 && y >= 0 && x < w && y < h && covered[static_cast<size_t>(y) * w + x] != 0;
}

std::vector<std::uint8_t> DotSquares::rgba(std::uint8_t red, std::uint8_t green,
                                           std::uint8_t blue) const
{
    std::vector<std::uint8_t> bytes(covered.size() * 4, 0);
    for (size_t i = 0; i < covered.size(); ++i) {
        if (covered[i] == 0)
            continue;
        bytes[4 * i] = red;
        bytes[4 * i + 1] = green;
        bytes[4 * i + 2] = blue;
        bytes[4 * i + 3] = 255;
    }
    return bytes;
}
