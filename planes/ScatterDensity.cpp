#include "planes/ScatterDensity.h"

#include "planes/ColourScale.h"
#include "planes/PlaneStyle.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <limits>

bool ScatterDensity::shades(int choice, int points, bool coloured)
{
    if (choice == PointDensity::Shaded)
        return true;
    return choice == PointDensity::Auto && points > autoAbove && !coloured;
}

ScatterDensity::ScatterDensity(int width, int height)
    : w(std::max(width, 0)), h(std::max(height, 0)),
      counts(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0)
{
}

void ScatterDensity::add(float x, float y, float diameter)
{
    constexpr float far = 1e7f;
    if (!(std::fabs(x) < far) || !(std::fabs(y) < far) || !(diameter > 0.0f))
        return;
    const int d = std::max(1, static_cast<int>(std::lround(std::min(diameter, 256.0f))));
    const auto at = static_cast<std::size_t>(d);
    if (at >= covered.size()) {
        covered.resize(at + 1);
        sizes.resize(at + 1, 0);
    }
    if (sizes[at] == 0) {
        int size = 0;
        const std::vector<float> mask = ScatterSplat::discMask(d, size);
        for (int i = 0; i < size * size; ++i)
            if (mask[static_cast<std::size_t>(i)] >= 0.5f)
                covered[at].push_back(i);
        sizes[at] = size;
    }
    const int size = sizes[at];
    // placed as the splat places its disc
    const float half = static_cast<float>(size) / 2.0f;
    const int maskLeft = static_cast<int>(std::floor(x - half + 0.5f));
    const int maskBottom = static_cast<int>(std::floor(y - half + 0.5f));
    for (const int i : covered[at]) {
        const int px = maskLeft + i % size;
        const int py = maskBottom + i / size;
        if (px < 0 || px >= w || py < 0 || py >= h)
            continue;
        const std::uint32_t n =
            ++counts[static_cast<std::size_t>(py) * static_cast<std::size_t>(w) +
                     static_cast<std::size_t>(px)];
        highest = std::max(highest, static_cast<int>(std::min<std::uint32_t>(n, 1u << 30)));
        if (right <= left) {
            left = px;
            bottom = py;
        }
        left = std::min(left, px);
        right = std::max(right, px + 1);
        bottom = std::min(bottom, py);
        top = std::max(top, py + 1);
    }
}

int ScatterDensity::countAt(int x, int y) const
{
    if (x < 0 || x >= w || y < 0 || y >= h)
        return 0;
    return static_cast<int>(counts[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(x)]);
}

double ScatterDensity::position(int count) const
{
    if (count <= 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (highest <= 1)
        return 1.0;
    return std::clamp(std::log(static_cast<double>(count)) / std::log(static_cast<double>(highest)),
                      0.0, 1.0);
}

ScatterSplat::Box ScatterDensity::touched() const
{
    if (right <= left || top <= bottom)
        return {};
    return {left, bottom, right - left, top - bottom};
}

std::vector<std::uint8_t> ScatterDensity::rgba(const ScatterSplat::Box& box) const
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(box.width, 0)) *
                                      static_cast<std::size_t>(std::max(box.height, 0)) * 4,
                                  0);
    // the colour of each count, worked out once per count up to a few thousand
    const ColourScale scale(0.0, 1.0);
    std::vector<QRgb> byCount(static_cast<std::size_t>(std::min(highest, 4096) + 1), 0);
    for (std::size_t n = 1; n < byCount.size(); ++n)
        byCount[n] = scale.colourAt(position(static_cast<int>(n))).rgb();
    std::size_t o = 0;
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x, o += 4) {
            const int n = countAt(x, y);
            if (n == 0)
                continue;
            const QRgb c = static_cast<std::size_t>(n) < byCount.size()
                               ? byCount[static_cast<std::size_t>(n)]
                               : scale.colourAt(position(n)).rgb();
            out[o] = static_cast<std::uint8_t>(qRed(c));
            out[o + 1] = static_cast<std::uint8_t>(qGreen(c));
            out[o + 2] = static_cast<std::uint8_t>(qBlue(c));
            out[o + 3] = 255;
        }
    }
    return out;
}

std::vector<int> ScatterDensity::legendCounts(int most)
{
    std::vector<int> marks;
    for (long long n = 1; n <= std::max(most, 1); n *= 10)
        marks.push_back(static_cast<int>(n));
    return marks;
}
