#include "planes/BinBars.h"

#include "planes/RoundTicks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr double logLow = 0.5;
// a bar of no height still reaches this far up, a pixel of the 768 pixel high plane
constexpr float pixelV = 1.0f / 768.0f;

} // namespace

BinBars::BinBars(std::vector<double> barValues, bool logAxis)
    : values(std::move(barValues)), log(logAxis)
{
    double largest = 0.0;
    double smallest = 0.0;
    for (double v : values) {
        if (!std::isfinite(v))
            continue;
        largest = std::max(largest, v);
        smallest = std::min(smallest, v);
    }
    if (log) {
        low = logLow;
        high = std::pow(10.0, std::max(1.0, std::ceil(std::log10(std::max(largest, 1.0)))));
        return;
    }
    high = largest > 0.0 ? RoundTicks::roundUp(0.0, largest, tickSteps) : 0.0;
    low = smallest < 0.0 ? -RoundTicks::roundUp(0.0, -smallest, tickSteps) : 0.0;
    if (high <= low)
        high = low + 1.0;
}

double BinBars::value(int bar) const
{
    return bar >= 0 && bar < count() ? values[static_cast<std::size_t>(bar)]
                                     : std::numeric_limits<double>::quiet_NaN();
}

float BinBars::barWidth() const
{
    return count() > 0 ? (right - left) / static_cast<float>(count()) : 0.0f;
}

float BinBars::barLeft(int bar) const
{
    return left + barWidth() * static_cast<float>(bar);
}

float BinBars::valueV(double v) const
{
    double share = 0.0;
    if (log)
        share = v <= low ? 0.0
                         : (std::log10(v) - std::log10(low)) / (std::log10(high) - std::log10(low));
    else
        share = (v - low) / (high - low);
    if (!std::isfinite(share))
        share = 0.0;
    return bottom + (top - bottom) * static_cast<float>(std::clamp(share, 0.0, 1.0));
}

float BinBars::baseV() const
{
    return valueV(log ? low : 0.0);
}

float BinBars::topV(int bar) const
{
    const double v = value(bar);
    return std::isfinite(v) ? valueV(v) : baseV();
}

Point3 BinBars::anchor(int bar) const
{
    return {barLeft(bar) + barWidth() * 0.5f, (baseV() + topV(bar)) * 0.5f, 0.0f};
}

std::vector<Point3> BinBars::anchors() const
{
    std::vector<Point3> points;
    points.reserve(values.size());
    for (int bar = 0; bar < count(); ++bar)
        points.push_back(anchor(bar));
    return points;
}

int BinBars::hitTest(float u, float v) const
{
    if (count() == 0 || u < left || u >= right || v < bottom || v > top)
        return -1;
    return std::clamp(static_cast<int>((u - left) / barWidth()), 0, count() - 1);
}

std::vector<int> BinBars::itemsIn(float u0, float v0, float u1, float v1) const
{
    const float uLow = std::min(u0, u1);
    const float uHigh = std::max(u0, u1);
    const float vLow = std::min(v0, v1);
    const float vHigh = std::max(v0, v1);
    std::vector<int> inside;
    for (int bar = 0; bar < count(); ++bar) {
        if (!std::isfinite(value(bar)))
            continue;
        const float x0 = barLeft(bar);
        const float x1 = x0 + barWidth();
        float y0 = std::min(baseV(), topV(bar));
        float y1 = std::max(baseV(), topV(bar));
        y1 = std::max(y1, y0 + pixelV);
        if (x1 >= uLow && x0 <= uHigh && y1 >= vLow && y0 <= vHigh)
            inside.push_back(bar);
    }
    return inside;
}

std::vector<double> BinBars::ticks() const
{
    if (!log)
        return RoundTicks::within(low, high, tickSteps);
    std::vector<double> powers;
    for (double p = 1.0; p <= high * 1.000001; p *= 10.0)
        powers.push_back(p);
    return powers;
}

double BinBars::tickStep() const
{
    return log ? 1.0 : RoundTicks::step(low, high, tickSteps);
}
