#include "planes/BarPlaces.h"

#include "data/DataTable.h"

#include <limits>
#include <utility>

BarPlaces::BarPlaces(const BarLayout& barLayout, std::shared_ptr<const DataTable> source,
                     int column)
    : layout(barLayout), table(std::move(source)), valueColumn(column),
      rows(table ? table->getRowCount() : 0)
{
    const auto kept = static_cast<size_t>((rows + stride - 1) / stride);
    anchorMarks.reserve(kept);
    leftMarks.reserve(kept);
    // The same additions, in the same order, as BarLayout::anchors and the chart's drawing.
    float x = layout.leftMargin + layout.barWidth / 2.0f;
    float left = layout.leftMargin;
    for (int row = 0; row < rows; ++row) {
        if (row > 0)
            x = x + layout.barWidth + layout.barGap;
        if (row % stride == 0) {
            anchorMarks.push_back(x);
            leftMarks.push_back(left);
        }
        if (hasBar(row))
            left = left + layout.barWidth + layout.barGap;
    }
}

bool BarPlaces::hasBar(int row) const
{
    const int type = table ? table->getType(row, valueColumn) : 0;
    return type == ColumnType::Float || type == ColumnType::Percent;
}

float BarPlaces::anchorX(int row) const
{
    const int mark = row / stride;
    float x = anchorMarks[static_cast<size_t>(mark)];
    for (int r = mark * stride + 1; r <= row; ++r)
        x = x + layout.barWidth + layout.barGap;
    return x;
}

Point3 BarPlaces::anchor(int row) const
{
    if (row < 0 || row >= rows)
        return {};
    return {anchorX(row), layout.anchorY(table->getValue(row, valueColumn)), 0.0f};
}

float BarPlaces::barLeft(int row) const
{
    if (row < 0 || row >= rows || !hasBar(row))
        return std::numeric_limits<float>::quiet_NaN();
    const int mark = row / stride;
    float left = leftMarks[static_cast<size_t>(mark)];
    for (int r = mark * stride; r < row; ++r) {
        if (hasBar(r))
            left = left + layout.barWidth + layout.barGap;
    }
    return left;
}

float BarPlaces::barHeight(int row) const
{
    if (row < 0 || row >= rows || !hasBar(row))
        return 0.0f;
    return layout.barHeight(table->getValue(row, valueColumn));
}

int BarPlaces::hitTest(float u, float v) const
{
    // Anchors never move left as the rows go on, so a block whose next kept anchor already ends
    // at or before u holds no hit, and the walk stops at the first bar starting right of u.
    const float half = layout.barWidth * 0.5f;
    for (size_t mark = 0; mark < anchorMarks.size(); ++mark) {
        if (mark + 1 < anchorMarks.size() && anchorMarks[mark + 1] + half <= u)
            continue;
        const int first = static_cast<int>(mark) * stride;
        float x = anchorMarks[mark];
        for (int row = first; row < rows; ++row) {
            if (row > first)
                x = x + layout.barWidth + layout.barGap;
            if (!(x - half <= u))
                return -1;
            const float y = layout.anchorY(table->getValue(row, valueColumn));
            if (u < x + half && layout.bottomMargin <= v && v < layout.top(y))
                return row;
        }
        return -1;
    }
    return -1;
}
