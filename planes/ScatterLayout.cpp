#include "planes/ScatterLayout.h"

#include "data/DataTable.h"
#include "planes/DateTicks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float nowhere = std::numeric_limits<float>::quiet_NaN();
// Linear axes get at most this many steps between ticks, log axes at most this many decades
// between labelled ones.
constexpr int maxLinearSteps = 6;
constexpr int maxLogSteps = 8;
// A point is hit within this many pixels of its centre at least, however small it is drawn.
constexpr float leastReach = 4.0f;

bool isPercent(const DataTable& table, int column)
{
    return column >= 0 && static_cast<size_t>(column) < table.columnTypes.size() &&
           table.columnTypes[static_cast<size_t>(column)] == ColumnType::Percent;
}

bool isDate(const DataTable& table, int column)
{
    return column >= 0 && static_cast<size_t>(column) < table.columnTypes.size() &&
           table.columnTypes[static_cast<size_t>(column)] == ColumnType::Date;
}

// The column's number as the axes read it: NaN for a missing, infinite or text cell.
float valueAt(const DataTable& table, int row, int column)
{
    const int type = table.getType(row, column);
    if (type != ColumnType::Float && type != ColumnType::Percent && type != ColumnType::Date)
        return nowhere;
    const float value = table.getValue(row, column);
    return std::isfinite(value) ? value : nowhere;
}

ScatterAxis linearAxis(double smallest, double largest, bool percent)
{
    // A single value gets a range around it, as a zero span has no scale: 50 becomes 45 to 55,
    // which the rounding below widens to 44 to 56 with step 2, and 0 becomes -1 to 1.
    if (smallest == largest) {
        const double about = smallest == 0.0 ? 1.0 : std::fabs(smallest) * 0.1;
        smallest -= about;
        largest += about;
    }
    ScatterAxis axis;
    const double step = ScatterAxis::niceStep(largest - smallest, maxLinearSteps);
    const double first = std::floor(smallest / step);
    const double last = std::ceil(largest / step);
    // Both ends move outward to whole steps, so the axis begins and ends on a tick. Values from 3
    // to 47 get step 10 and an axis from 0 to 50.
    axis.low = first * step;
    axis.high = last * step;
    const double largestTick = std::max(std::fabs(axis.low), std::fabs(axis.high));
    for (double k = first; k <= last; k += 1.0) {
        // -0 is written as 0
        const double tick = k == 0.0 ? 0.0 : k * step;
        axis.ticks.push_back(tick);
        axis.labels.push_back(ScatterAxis::tickLabel(tick, step, largestTick, percent));
    }
    return axis;
}

// On this axis low, high and the ticks are powers of ten, not values; the labels alone hold the
// values. Values from 5 to 20000 give low 0, high 5 and six ticks. The smallest value must be
// above zero.
ScatterAxis logAxis(double smallest, double largest, bool percent)
{
    ScatterAxis axis;
    axis.logarithmic = true;
    axis.low = std::floor(std::log10(smallest));
    axis.high = std::ceil(std::log10(largest));
    const double decades = axis.high - axis.low;
    // At least 1 here, because fromValues asks for a log axis only when the values span more than
    // three decades; a step of 0 would never end the loop. Twenty decades give a step of 3.
    const double step = std::ceil(decades / maxLogSteps);
    for (double k = axis.low; k <= axis.high; k += step) {
        axis.ticks.push_back(k);
        // each decade written as its own step: 100, 10k, 1M, 0.01
        const double value = std::pow(10.0, k);
        axis.labels.push_back(ScatterAxis::tickLabel(value, value, value, percent));
    }
    return axis;
}

} // namespace

ScatterAxis ScatterAxis::fromValues(const std::vector<float>& values, bool percent)
{
    double smallest = std::numeric_limits<double>::infinity();
    double largest = -std::numeric_limits<double>::infinity();
    for (const float v : values) {
        if (!std::isfinite(v))
            continue;
        smallest = std::min(smallest, static_cast<double>(v));
        largest = std::max(largest, static_cast<double>(v));
    }
    // The two still cross only when no finite value was found, and then the axis runs from 0 to 1.
    if (smallest > largest)
        return linearAxis(0.0, 1.0, percent);
    // A zero or negative value rules out the logarithm, however wide the range is.
    if (smallest > 0.0 && largest > smallest * 1000.0)
        return logAxis(smallest, largest, percent);
    return linearAxis(smallest, largest, percent);
}

ScatterAxis ScatterAxis::fromDates(const std::vector<float>& values)
{
    double smallest = std::numeric_limits<double>::infinity();
    double largest = -std::numeric_limits<double>::infinity();
    for (const float v : values) {
        if (!std::isfinite(v))
            continue;
        smallest = std::min(smallest, static_cast<double>(v));
        largest = std::max(largest, static_cast<double>(v));
    }
    if (smallest > largest)
        return linearAxis(0.0, 1.0, false);
    ScatterAxis axis;
    const DateTicks::Ticks ticks = DateTicks::between(smallest, largest, maxLinearSteps);
    axis.low = ticks.values.front();
    axis.high = ticks.values.back();
    axis.ticks = ticks.values;
    axis.labels = ticks.labels;
    return axis;
}

double ScatterAxis::niceStep(double span, int maxSteps)
{
    // The fallback is 1 and not 0, because linearAxis divides by the result.
    if (!(span > 0.0) || !std::isfinite(span) || maxSteps < 1)
        return 1.0;
    // The search starts at the power of ten at or below the ideal step and tries 1, 2 and 5 times
    // it before going up tenfold. A span of 44 in 6 steps starts at 1; even 5 needs 8.8 steps, so
    // the next round takes 10, which needs 4.4.
    double unit = std::pow(10.0, std::floor(std::log10(span / maxSteps)));
    for (;;) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            const double step = factor * unit;
            // a hair of slack, so that 0 to 6 in steps of 1 is not pushed up to steps of 2
            if (span / step <= maxSteps * (1.0 + 1e-9))
                return step;
        }
        unit *= 10.0;
    }
}

QString ScatterAxis::tickLabel(double value, double step, double largest, bool percent)
{
    struct Unit
    {
        double size;
        const char* suffix;
    };
    static const Unit units[] = {{1e9, "G"}, {1e6, "M"}, {1e4, "k"}};
    QString text;
    if (value == 0.0) {
        text = QStringLiteral("0");
    } else {
        double scale = 1.0;
        const char* suffix = "";
        for (const Unit& unit : units) {
            // The unit follows the largest tick and not the value itself, so an axis does not mix
            // units: with 20000 as the largest, 5000 is written as 5k.
            if (std::fabs(largest) >= unit.size) {
                // thousands are written as k, not as fractions of ten thousand
                scale = unit.size == 1e4 ? 1e3 : unit.size;
                suffix = unit.suffix;
                break;
            }
        }
        const double scaledStep = std::fabs(step) / scale;
        // Enough decimals to tell neighbouring ticks apart: a step of 500000 on an axis in
        // millions is 0.5 after scaling and needs one decimal, as in 1.5M. The slack keeps a step
        // of 0.1 at one decimal when the logarithm comes out slightly high.
        const int decimals =
            scaledStep > 0.0 && scaledStep < 1.0
                ? std::min(12, static_cast<int>(std::ceil(-std::log10(scaledStep) - 1e-9)))
                : 0;
        text = QString::number(value / scale, 'f', decimals) + QLatin1String(suffix);
    }
    if (percent)
        text += QLatin1Char('%');
    return text;
}

double ScatterAxis::fraction(float value) const
{
    if (!std::isfinite(value))
        return std::numeric_limits<double>::quiet_NaN();
    double at = value;
    if (logarithmic) {
        if (!(value > 0.0f))
            return std::numeric_limits<double>::quiet_NaN();
        at = std::log10(at);
    }
    // The result is not clamped, so a value beyond the axis falls outside 0 to 1. On a log axis
    // from 0 to 5, the value 1000 lies at 3 / 5 = 0.6.
    return high > low ? (at - low) / (high - low) : 0.5;
}

ScatterLayout ScatterLayout::make(const DataTable& table, int xColumn, int yColumn, int sizeColumn)
{
    ScatterLayout layout;
    layout.xColumn = xColumn;
    layout.yColumn = yColumn;
    layout.sizeColumn = sizeColumn;
    // The axes and sizes span the rows that get a point: a row left out for a missing value in
    // one column does not stretch the range of another.
    std::vector<float> xs;
    std::vector<float> ys;
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    for (int row = 0; row < table.getRowCount(); ++row) {
        const float x = valueAt(table, row, xColumn);
        const float y = valueAt(table, row, yColumn);
        const float size = sizeColumn == noSize ? 0.0f : valueAt(table, row, sizeColumn);
        if (std::isnan(x) || std::isnan(y) || std::isnan(size))
            continue;
        xs.push_back(x);
        ys.push_back(y);
        low = std::min(low, size);
        high = std::max(high, size);
    }
    layout.x = isDate(table, xColumn) ? ScatterAxis::fromDates(xs)
                                      : ScatterAxis::fromValues(xs, isPercent(table, xColumn));
    layout.y = isDate(table, yColumn) ? ScatterAxis::fromDates(ys)
                                      : ScatterAxis::fromValues(ys, isPercent(table, yColumn));
    layout.pointSize = pointSizeFor(table.getRowCount());
    layout.alpha = alphaFor(table.getRowCount());
    if (sizeColumn != noSize && low <= high) {
        layout.sizeLow = low;
        layout.sizeHigh = high;
    }
    return layout;
}

float ScatterLayout::pointSizeFor(int rows)
{
    if (rows <= 300)
        return 9.0f;
    if (rows <= 5000)
        return 6.0f;
    if (rows <= 30000)
        return 4.0f;
    return 3.0f;
}

float ScatterLayout::alphaFor(int rows)
{
    if (rows <= 1000)
        return 0.75f;
    // Opacity falls slowly as points crowd: 10000 rows give about 0.38, and it does not sink below
    // 0.2.
    const double faded = 0.75 * std::pow(1000.0 / rows, 0.3);
    return static_cast<float>(std::max(0.2, faded));
}

Point3 ScatterLayout::place(float xValue, float yValue) const
{
    const double u = x.fraction(xValue);
    const double v = y.fraction(yValue);
    // Both coordinates become NaN when either value cannot be placed, so callers need to test x
    // alone.
    if (std::isnan(u) || std::isnan(v))
        return {nowhere, nowhere, 0.0f};
    return {plotLeft + static_cast<float>(u) * (plotRight - plotLeft),
            plotBottom + static_cast<float>(v) * (plotTop - plotBottom), 0.0f};
}

Point3 ScatterLayout::point(const DataTable& table, int row) const
{
    // A row without a usable size has no point, the same rule by which make() leaves it out of the
    // ranges.
    if (sizeColumn != noSize && std::isnan(valueAt(table, row, sizeColumn)))
        return {nowhere, nowhere, 0.0f};
    return place(valueAt(table, row, xColumn), valueAt(table, row, yColumn));
}

float ScatterLayout::diameter(const DataTable& table, int row) const
{
    if (sizeColumn == noSize)
        return pointSize;
    const float v = valueAt(table, row, sizeColumn);
    if (std::isnan(v))
        return nowhere;
    // one value for every row: the middle diameter
    const float t = sizeHigh > sizeLow ? (v - sizeLow) / (sizeHigh - sizeLow) : 0.25f;
    // The square root makes sizes follow area more than width: a value a quarter of the way up the
    // range gets a diameter halfway between the two limits. Rounding to whole pixels lets
    // vertices() group the points by diameter.
    return std::round(smallestSize + (largestSize - smallestSize) * std::sqrt(t));
}

float ScatterLayout::xTickAt(size_t tick) const
{
    // Ticks are already in the axis's own units, exponents on a log axis, so they must not go
    // through fraction(), which would take the logarithm again. The tick index is not checked.
    return plotLeft +
           static_cast<float>((x.ticks[tick] - x.low) / (x.high - x.low)) * (plotRight - plotLeft);
}

float ScatterLayout::yTickAt(size_t tick) const
{
    return plotBottom +
           static_cast<float>((y.ticks[tick] - y.low) / (y.high - y.low)) * (plotTop - plotBottom);
}

// Fills xy with two floats per point and, if asked, rows with one entry per point, in the same
// order: the point at xy[2 * i] belongs to rows[i]. Rows without a point are skipped, so a point's
// index is not its row. Each batch is a run of points of one diameter, given by its first point
// and count.
void ScatterLayout::vertices(const DataTable& table, std::vector<float>& xy,
                             std::vector<Batch>& batches, std::vector<int>* rows) const
{
    xy.clear();
    batches.clear();
    if (rows)
        rows->clear();
    const int rowCount = table.getRowCount();
    if (sizeColumn == noSize) {
        xy.reserve(static_cast<size_t>(std::max(rowCount, 0)) * 2);
        for (int row = 0; row < rowCount; ++row) {
            const Point3 p = point(table, row);
            if (std::isnan(p.x))
                continue;
            xy.push_back(p.x);
            xy.push_back(p.y);
            if (rows)
                rows->push_back(row);
        }
        if (!xy.empty())
            batches.push_back({pointSize, 0, static_cast<int>(xy.size() / 2)});
        return;
    }
    // Diameters are whole pixels from smallestSize to largestSize: one batch each at most.
    const int kinds = static_cast<int>(largestSize - smallestSize) + 1;
    // Rows are sorted into one list per diameter, in table order within each list.
    std::vector<std::vector<int>> rowsOfSize(static_cast<size_t>(kinds));
    for (int row = 0; row < rowCount; ++row) {
        if (std::isnan(point(table, row).x))
            continue;
        const int k = static_cast<int>(diameter(table, row) - smallestSize);
        rowsOfSize[static_cast<size_t>(std::clamp(k, 0, kinds - 1))].push_back(row);
    }
    // Largest first, so small points are drawn over big ones instead of vanishing beneath them.
    for (int k = kinds - 1; k >= 0; --k) {
        const std::vector<int>& members = rowsOfSize[static_cast<size_t>(k)];
        if (members.empty())
            continue;
        // The batch must be recorded before its points are added, since its start is the number of
        // points so far.
        batches.push_back({smallestSize + static_cast<float>(k), static_cast<int>(xy.size() / 2),
                           static_cast<int>(members.size())});
        for (const int row : members) {
            const Point3 p = point(table, row);
            xy.push_back(p.x);
            xy.push_back(p.y);
            if (rows)
                rows->push_back(row);
        }
    }
}

// Returns the row of the nearest point within reach of (u, v), or -1 when there is none. It goes
// through the whole table on each call.
int ScatterLayout::hitTest(const DataTable& table, float u, float v) const
{
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    float bestDiameter = 0.0f;
    for (int row = 0; row < table.getRowCount(); ++row) {
        const Point3 p = point(table, row);
        if (std::isnan(p.x))
            continue;
        // Distances are measured in texture pixels, because the plane is wider than it is high: a
        // difference of 0.01 is 10.24 pixels across but 7.68 upward.
        const float dx = (u - p.x) * 1024.0f;
        const float dy = (v - p.y) * 768.0f;
        const float distance = std::sqrt(dx * dx + dy * dy);
        const float size = diameter(table, row);
        // A point 20 pixels wide is hit up to 10 pixels from its centre, while one 3 pixels wide
        // is still hit up to 4.
        if (distance > std::max(size * 0.5f, leastReach))
            continue;
        // at the same distance the point drawn later wins: a smaller one, or a later row
        if (distance < bestDistance || (distance == bestDistance && size <= bestDiameter)) {
            best = row;
            bestDistance = distance;
            bestDiameter = size;
        }
    }
    return best;
}
