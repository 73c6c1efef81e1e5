#include "planes/HistogramBins.h"

#include "data/DataTable.h"
#include "planes/RoundTicks.h"

#include <algorithm>
#include <cmath>

namespace {

int binsFor(double highest, double start, double step)
{
    const double span = (highest - start) / step;
    // the highest value lies in the last bin, on its upper limit when it is a multiple
    return std::max(1, static_cast<int>(std::ceil(span - 1e-9)));
}

bool numeric(int type)
{
    return type == ColumnType::Float || type == ColumnType::Percent;
}

} // namespace

void HistogramBins::limits(double lowest, double highest, int binCount, double& start, double& step,
                           int& bins)
{
    const int wanted = std::clamp(binCount <= 0 ? defaultBins : binCount, 1, maxBins);
    if (!std::isfinite(lowest) || !std::isfinite(highest) || highest < lowest) {
        start = 0.0;
        step = 0.0;
        bins = 0;
        return;
    }
    if (highest == lowest) {
        // one value: one bin of a round width that holds it
        step = RoundTicks::step(0.0, std::max(std::fabs(lowest), 1.0), 10);
        start = std::floor(lowest / step) * step;
        bins = 1;
        return;
    }
    // The smallest round step whose bins, from a multiple of it at or below the lowest value,
    // number no more than asked.
    for (int steps = wanted; steps >= 1; --steps) {
        step = RoundTicks::step(lowest, highest, steps);
        start = std::floor(lowest / step) * step;
        bins = binsFor(highest, start, step);
        if (bins <= wanted)
            return;
    }
}

HistogramBins HistogramBins::of(const DataTable& table, int column, int binCount)
{
    HistogramBins result;
    const int rowCount = table.getRowCount();
    double lowest = INFINITY;
    double highest = -INFINITY;
    const bool valid = column >= 0 && static_cast<std::size_t>(column) < table.columnTypes.size() &&
                       numeric(table.columnTypes[static_cast<std::size_t>(column)]);
    if (valid) {
        for (int r = 0; r < rowCount; ++r) {
            const float value = table.getValue(r, column);
            if (!std::isfinite(value) || table.getRowLength(r) <= column)
                continue;
            lowest = std::min(lowest, static_cast<double>(value));
            highest = std::max(highest, static_cast<double>(value));
        }
    }
    int bins = 0;
    limits(lowest, highest, binCount, result.start, result.step, bins);
    result.counts.assign(static_cast<std::size_t>(bins), 0);
    // a byte per row: every bin number is below RowItems::smallNone
    static_assert(maxBins < RowItems::smallNone);
    result.rows.rows = std::max(rowCount, 0);
    result.rows.smallItems.assign(static_cast<std::size_t>(result.rows.rows), RowItems::smallNone);
    if (bins > 0) {
        const double start = result.start;
        const double step = result.step;
        int* counts = result.counts.data();
        std::uint8_t* binOf = result.rows.smallItems.data();
        for (int r = 0; r < rowCount; ++r) {
            const float value = table.getValue(r, column);
            if (!std::isfinite(value) || table.getRowLength(r) <= column)
                continue;
            const int bin =
                std::clamp(static_cast<int>(std::floor((value - start) / step)), 0, bins - 1);
            binOf[r] = static_cast<std::uint8_t>(bin);
            ++counts[bin];
        }
    }
    return result;
}
