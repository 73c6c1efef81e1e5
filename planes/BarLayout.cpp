/*
 * Turns a column's values into bar sizes, anchors and grid labels, and finds the bar under a
 * point. widthFor and gapFor share one rule and must change together. An anchor stores half a
 * bar's height, which top doubles again for hitTest, so a bar's extent travels in its anchor
 * alone.
 */
#include "planes/BarLayout.h"

#include "data/DataTable.h"

#include <cmath>
#include <limits>

float BarLayout::gapFor(int rowCount)
{
    const float n = static_cast<float>(rowCount);
    return rowCount > 0 && 0.9f - n * 0.005f <= 0.0f ? 0.0f : 0.005f;
}

float BarLayout::widthFor(int rowCount)
{
    if (rowCount <= 0)
        return 0.0f;
    const float n = static_cast<float>(rowCount);
    if (gapFor(rowCount) == 0.0f)
        return 0.895f / n;
    // For 10 rows: (0.9 - 0.05) / 10 = 0.085, so ten bars and nine gaps take 0.85 + 0.045 = 0.895.
    return (0.9f - n * 0.005f) / n;
}

float BarLayout::maxValueOf(const DataTable& table, int valueColumn)
{
    const std::vector<int>& types = table.columnTypes;
    if (valueColumn >= 0 && valueColumn < static_cast<int>(types.size()) &&
        types[static_cast<size_t>(valueColumn)] == ColumnType::Percent)
        return 100.0f;
    float largest = 0.0f;
    for (int row = 0; row < table.getRowCount(); ++row) {
        const float value = table.getValue(row, valueColumn);
        if (std::isfinite(value) && value > largest)
            largest = value;
    }
    return largest;
}

QString BarLayout::gridLabel(float maxValue, int which)
{
    static const char* const percentLabels[4] = {"50%", "100%", "25%", "75%"};
    if (which < 1 || which > 4)
        return {};
    if (maxValue == 100.0f)
        return QString::fromLatin1(percentLabels[which - 1]);
    // In the order of `which`, not of size. A maxValue of 10 gives 5, 10, 2.5 and 7.5, written as
    // 5, 10, 2 and 7.
    const float fractions[4] = {maxValue * 0.5f, maxValue, maxValue * 0.25f,
                                maxValue - maxValue * 0.25f};
    // Written from the truncated double so that no value overflows an integer type.
    const double whole = std::trunc(static_cast<double>(fractions[which - 1]));
    // Truncating -0.5 gives a negative zero, which also compares equal to 0 here and so is written
    // without a sign.
    if (whole == 0.0 || !std::isfinite(whole))
        return QStringLiteral("0");
    return QString::number(whole, 'f', 0);
}

float BarLayout::labelHeight(int row)
{
    return row % 2 == 1 ? 0.1f : 0.08f;
}

float BarLayout::barHeight(float value) const
{
    if (maxValue == 0.0f || !std::isfinite(value) || !std::isfinite(maxValue))
        return 0.0f;
    // With maxValue 100, a value of 25 gives 0.25 * 0.83 = 0.2075. A negative value gives a
    // negative height. The quotient of two finite numbers can still overflow, hence the second
    // check.
    const float height = value / maxValue * maxBarHeight;
    return std::isfinite(height) ? height : 0.0f;
}

float BarLayout::anchorY(float value) const
{
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    // A bar 0.2 high has its anchor at 0.1 + 0.12 = 0.22; top gets back 0.12 + 0.1 * 2 = 0.32.
    return barHeight(value) * 0.5f + bottomMargin;
}

std::vector<Point3> BarLayout::anchors(const DataTable& table, int valueColumn) const
{
    std::vector<Point3> points;
    const int rows = table.getRowCount();
    points.reserve(static_cast<size_t>(rows > 0 ? rows : 0));
    float x = leftMargin + barWidth / 2.0f;
    for (int row = 0; row < rows; ++row) {
        // Added up step by step, not multiplied out: BarPlaces repeats these additions and relies
        // on the same rounding.
        if (row > 0)
            x = x + barWidth + barGap;
        points.push_back({x, anchorY(table.getValue(row, valueColumn)), 0.0f});
    }
    return points;
}

float BarLayout::top(float anchorY) const
{
    return std::isnan(anchorY) ? bottomMargin + maxBarHeight
                               : bottomMargin + (anchorY - bottomMargin) * 2.0f;
}

int BarLayout::hitTest(const std::vector<Point3>& points, float u, float v) const
{
    for (size_t i = 0; i < points.size(); ++i) {
        const Point3& p = points[i];
        if (p.x - barWidth * 0.5f <= u && u < p.x + barWidth * 0.5f && bottomMargin <= v &&
            v < top(p.y))
            return static_cast<int>(i);
    }
    return -1;
}
