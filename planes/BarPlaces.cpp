/*
 * Finds a row's bar and anchor, and the row under a point, from a few kept sums instead of a full
 * list. In the plain order the constructor walks all rows once and keeps a mark for every 64th,
 * from which later lookups add on. In another order the marks stay empty and places come from the
 * slot number by multiplication, so each lookup must ask for isPlain before it touches a mark.
 */
#include "planes/BarPlaces.h"

#include "data/DataTable.h"

#include <limits>
#include <utility>

BarPlaces::BarPlaces(const BarLayout& barLayout, std::shared_ptr<const DataTable> source,
                     int column)
    : layout(barLayout), table(std::move(source)), valueColumn(column),
      rows(table ? table->getRowCount() : 0)
{
    // Rounded up: 130 rows need (130 + 63) / 64 = 3 marks, for rows 0, 64 and 128.
    const auto kept = static_cast<size_t>((rows + stride - 1) / stride);
    anchorMarks.reserve(kept);
    leftMarks.reserve(kept);
    // The same additions, in the same order, as BarLayout::anchors and the chart's drawing.
    float x = layout.leftMargin + layout.barWidth / 2.0f;
    // Two separate sums: x moves on for each row, left only past rows that have a bar, so they
    // drift apart when a cell holds no number.
    float left = layout.leftMargin;
    for (int row = 0; row < rows; ++row) {
        if (row > 0)
            x = x + layout.barWidth + layout.barGap;
        // Kept before this row's own bar is added to left; barLeft counts on that.
        if (row % stride == 0) {
            anchorMarks.push_back(x);
            leftMarks.push_back(left);
        }
        if (hasBar(row))
            left = left + layout.barWidth + layout.barGap;
    }
}

BarPlaces::BarPlaces(const BarLayout& barLayout, std::shared_ptr<const DataTable> source,
                     int column, BarOrder barOrder)
    : layout(barLayout), table(std::move(source)), valueColumn(column),
      rows(table ? table->getRowCount() : 0), order(std::move(barOrder))
{
    // The other constructor fills the marks that the plain lookups read without a check.
    if (order.isPlain())
        *this = BarPlaces(layout, table, valueColumn);
}

float BarPlaces::slotLeft(int slot) const
{
    return layout.leftMargin + static_cast<float>(slot) * (layout.barWidth + layout.barGap);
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
    // Row 130 starts from mark 2, which is row 128, and adds two steps.
    for (int r = mark * stride + 1; r <= row; ++r)
        x = x + layout.barWidth + layout.barGap;
    return x;
}

Point3 BarPlaces::anchor(int row) const
{
    if (row < 0 || row >= rows)
        return {};
    if (!order.isPlain()) {
        const int slot = order.slotOf(row);
        const float nan = std::numeric_limits<float>::quiet_NaN();
        if (slot < 0)
            return {nan, nan, 0.0f};
        return {slotLeft(slot) + layout.barWidth / 2.0f,
                layout.anchorY(table->getValue(row, valueColumn)), 0.0f};
    }
    return {anchorX(row), layout.anchorY(table->getValue(row, valueColumn)), 0.0f};
}

float BarPlaces::barLeft(int row) const
{
    if (row < 0 || row >= rows || !hasBar(row))
        return std::numeric_limits<float>::quiet_NaN();
    if (!order.isPlain()) {
        const int slot = order.slotOf(row);
        return slot < 0 ? std::numeric_limits<float>::quiet_NaN() : slotLeft(slot);
    }
    const int mark = row / stride;
    float left = leftMarks[static_cast<size_t>(mark)];
    // Starts at the marked row itself and stops before `row`, since the mark holds the edge before
    // the marked row's bar.
    for (int r = mark * stride; r < row; ++r) {
        if (hasBar(r))
            left = left + layout.barWidth + layout.barGap;
    }
    return left;
}

float BarPlaces::barHeight(int row) const
{
    // In the plain order slotOf returns the row itself, so the last test only drops rows left out
    // by another order.
    if (row < 0 || row >= rows || !hasBar(row) || order.slotOf(row) < 0)
        return 0.0f;
    return layout.barHeight(table->getValue(row, valueColumn));
}

int BarPlaces::hitTest(float u, float v) const
{
    // Anchors never move left as the rows go on, so a block whose next kept anchor already ends
    // at or before u holds no hit, and the walk stops at the first bar starting right of u.
    const float half = layout.barWidth * 0.5f;
    if (!order.isPlain()) {
        const float pitch = layout.barWidth + layout.barGap;
        // Written as negated comparisons so that a NaN also ends here, before the division and the
        // cast to int.
        if (!(pitch > 0.0f) || !(u >= layout.leftMargin))
            return -1;
        // the slot whose bar starts at or left of u, and the one before in case of rounding
        const auto guess = static_cast<int>((u - layout.leftMargin) / pitch);
        // With a left margin of 0.05, a pitch of 0.1 and u = 0.27 the guess is 2, and slots 3, 2
        // and 1 are tried. Slot 2 starts at 0.25.
        for (int slot = guess + 1; slot >= guess - 1 && slot >= 0; --slot) {
            const int row = order.rowAt(slot);
            if (row < 0)
                continue;
            const float left = slotLeft(slot);
            const float y = layout.anchorY(table->getValue(row, valueColumn));
            if (left <= u && u < left + layout.barWidth && layout.bottomMargin <= v &&
                v < layout.top(y))
                return row;
        }
        return -1;
    }
    for (size_t mark = 0; mark < anchorMarks.size(); ++mark) {
        // The next block's first bar ends at or before u, so everything in this block does too.
        if (mark + 1 < anchorMarks.size() && anchorMarks[mark + 1] + half <= u)
            continue;
        const int first = static_cast<int>(mark) * stride;
        float x = anchorMarks[mark];
        // Runs on past the block's end if need be, so only one block is ever walked: it ends in a
        // hit, a bar right of u, or the last row.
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
