#include "planes/ColourClasses.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// Finite values only, ascending.
std::vector<double> sortedFinite(std::vector<double> values)
{
    values.erase(
        std::remove_if(values.begin(), values.end(), [](double v) { return !std::isfinite(v); }),
        values.end());
    std::sort(values.begin(), values.end());
    return values;
}

// Lower limits that repeat (ties across a cut) collapse into one, so no class is empty; the
// last class keeps its upper limit even when it holds that value alone.
std::vector<double> distinct(std::vector<double> limits)
{
    const double top = limits.back();
    limits.pop_back();
    limits.erase(std::unique(limits.begin(), limits.end()), limits.end());
    limits.push_back(top);
    return limits;
}

} // namespace

namespace ColourClasses {

std::vector<double> quantiles(std::vector<double> values, int k)
{
    values = sortedFinite(std::move(values));
    if (values.empty() || k < 1)
        return {};
    const std::size_t n = values.size();
    std::vector<double> limits;
    for (int c = 0; c < k; ++c)
        limits.push_back(values[static_cast<std::size_t>(c) * n / static_cast<std::size_t>(k)]);
    limits.push_back(values.back());
    return distinct(std::move(limits));
}

std::vector<double> equalIntervals(const std::vector<double>& values, int k)
{
    const std::vector<double> sorted = sortedFinite(values);
    if (sorted.empty() || k < 1)
        return {};
    const double low = sorted.front();
    const double high = sorted.back();
    std::vector<double> limits;
    for (int c = 0; c < k; ++c)
        limits.push_back(low + (high - low) * c / k);
    limits.push_back(high);
    return distinct(std::move(limits));
}

std::vector<double> naturalBreaks(std::vector<double> values, int k)
{
    std::vector<double> sorted = sortedFinite(std::move(values));
    if (sorted.empty() || k < 1)
        return {};
    if (sorted.size() > static_cast<std::size_t>(exactLimit)) {
        // evenly spread order statistics, both ends kept
        std::vector<double> spread;
        const std::size_t n = sorted.size();
        for (int i = 0; i < exactLimit; ++i)
            spread.push_back(sorted[static_cast<std::size_t>(i) * (n - 1) /
                                    static_cast<std::size_t>(exactLimit - 1)]);
        sorted = std::move(spread);
    }
    const auto n = static_cast<int>(sorted.size());
    k = std::min(k, n);

    // Running sums make the spread of any run of values a constant-time question.
    std::vector<double> sum(static_cast<std::size_t>(n) + 1, 0.0);
    std::vector<double> squares(static_cast<std::size_t>(n) + 1, 0.0);
    const double origin = sorted.front(); // keeps the sums small
    for (int i = 0; i < n; ++i) {
        const double v = sorted[static_cast<std::size_t>(i)] - origin;
        sum[static_cast<std::size_t>(i) + 1] = sum[static_cast<std::size_t>(i)] + v;
        squares[static_cast<std::size_t>(i) + 1] = squares[static_cast<std::size_t>(i)] + v * v;
    }
    // the sum of squared distances to their mean of values i to j - 1
    const auto spread = [&](int i, int j) {
        const double s = sum[static_cast<std::size_t>(j)] - sum[static_cast<std::size_t>(i)];
        const double q =
            squares[static_cast<std::size_t>(j)] - squares[static_cast<std::size_t>(i)];
        return q - s * s / (j - i);
    };

    // cost[c][j]: the least spread of the first j values in c + 1 classes; from[c][j] where the
    // last of those classes starts.
    constexpr double infinite = std::numeric_limits<double>::infinity();
    const auto width = static_cast<std::size_t>(n) + 1;
    std::vector<double> cost(static_cast<std::size_t>(k) * width, infinite);
    std::vector<int> from(static_cast<std::size_t>(k) * width, 0);
    for (int j = 1; j <= n; ++j)
        cost[static_cast<std::size_t>(j)] = spread(0, j);
    for (int c = 1; c < k; ++c) {
        const std::size_t row = static_cast<std::size_t>(c) * width;
        const std::size_t before = row - width;
        for (int j = c + 1; j <= n; ++j) {
            double best = infinite;
            int start = c;
            for (int i = c; i < j; ++i) {
                const double total = cost[before + static_cast<std::size_t>(i)] + spread(i, j);
                if (total < best) {
                    best = total;
                    start = i;
                }
            }
            cost[row + static_cast<std::size_t>(j)] = best;
            from[row + static_cast<std::size_t>(j)] = start;
        }
    }

    std::vector<double> limits(static_cast<std::size_t>(k) + 1);
    limits.back() = sorted.back();
    int end = n;
    for (int c = k - 1; c > 0; --c) {
        const int start = from[static_cast<std::size_t>(c) * width + static_cast<std::size_t>(end)];
        limits[static_cast<std::size_t>(c)] = sorted[static_cast<std::size_t>(start)];
        end = start;
    }
    limits.front() = sorted.front();
    return distinct(std::move(limits));
}

int classOf(const std::vector<double>& limits, double value)
{
    if (limits.size() < 2 || std::isnan(value))
        return -1;
    // the last limit at or below the value, among the inner ones
    const auto inner = std::upper_bound(limits.begin() + 1, limits.end() - 1, value);
    return static_cast<int>(inner - (limits.begin() + 1));
}

} // namespace ColourClasses
