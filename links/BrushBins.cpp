#include "links/BrushBins.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::size_t stride = BrushBins::side + 1;

} // namespace

int BrushBins::binOf(float f)
{
    if (!(f > 0.0f))
        return 0;
    return std::min(static_cast<int>(f * static_cast<float>(side)), side - 1);
}

BrushBins::BrushBins(const RowItems& items, const std::vector<Point3>& anchors)
    : rowCount(std::max(items.rows, 0))
{
    constexpr float nowhere = std::numeric_limits<float>::quiet_NaN();
    rowPoints.assign(static_cast<std::size_t>(rowCount), Point3{nowhere, nowhere, 0.0f});
    std::vector<int> binOfRow(static_cast<std::size_t>(rowCount), -1);
    binStart.assign(static_cast<std::size_t>(side * side + 1), 0);
    for (int r = 0; r < rowCount; ++r) {
        const int item = items.item(r);
        if (item < 0 || static_cast<std::size_t>(item) >= anchors.size())
            continue;
        const Point3& p = anchors[static_cast<std::size_t>(item)];
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        rowPoints[static_cast<std::size_t>(r)] = p;
        const int bin = binOf(p.y) * side + binOf(p.x);
        binOfRow[static_cast<std::size_t>(r)] = bin;
        ++binStart[static_cast<std::size_t>(bin) + 1];
    }
    for (std::size_t b = 1; b < binStart.size(); ++b)
        binStart[b] += binStart[b - 1];
    order.resize(static_cast<std::size_t>(binStart.back()));
    std::vector<int> next(binStart.begin(), binStart.end() - 1);
    for (int r = 0; r < rowCount; ++r) {
        const int bin = binOfRow[static_cast<std::size_t>(r)];
        if (bin >= 0)
            order[static_cast<std::size_t>(next[static_cast<std::size_t>(bin)]++)] = r;
    }
}

int BrushBins::addCounts(const RowItems& mapping, int itemCount)
{
    if (itemCount <= 0 || itemCount > mostCountedItems)
        return -1;
    Counts c;
    c.mapping = mapping;
    c.items = itemCount;
    const auto items = static_cast<std::size_t>(itemCount);
    c.sums.assign(stride * stride * items, 0);
    // each bin's own counts at (bx + 1, by + 1), then summed left to right and bottom to top
    for (int bin = 0; bin < side * side; ++bin) {
        const std::size_t at = ((static_cast<std::size_t>(bin / side) + 1) * stride +
                                static_cast<std::size_t>(bin % side) + 1) *
                               items;
        for (int i = binStart[static_cast<std::size_t>(bin)];
             i < binStart[static_cast<std::size_t>(bin) + 1]; ++i) {
            const int row = order[static_cast<std::size_t>(i)];
            const int item = row < mapping.rows ? mapping.item(row) : RowItems::none;
            if (item >= 0 && item < itemCount)
                ++c.sums[at + static_cast<std::size_t>(item)];
        }
    }
    for (std::size_t y = 1; y < stride; ++y)
        for (std::size_t x = 1; x < stride; ++x)
            for (std::size_t i = 0; i < items; ++i)
                c.sums[(y * stride + x) * items + i] += c.sums[(y * stride + x - 1) * items + i];
    for (std::size_t y = 1; y < stride; ++y)
        for (std::size_t x = 1; x < stride; ++x)
            for (std::size_t i = 0; i < items; ++i)
                c.sums[(y * stride + x) * items + i] += c.sums[((y - 1) * stride + x) * items + i];
    counts.push_back(std::move(c));
    return static_cast<int>(counts.size()) - 1;
}

BrushBins::Box BrushBins::boxOf(float u0, float v0, float u1, float v1) const
{
    Box box{std::min(u0, u1), std::min(v0, v1), std::max(u0, u1), std::max(v0, v1), 0, 0, 0, 0};
    box.x0 = binOf(box.u0);
    box.y0 = binOf(box.v0);
    box.x1 = binOf(box.u1);
    box.y1 = binOf(box.v1);
    return box;
}

bool BrushBins::interior(const Box& box, int bx, int by) const
{
    // A bin strictly between the corners' bins holds only points strictly inside; the bins at
    // the plane's edges also hold what lies beyond them.
    return bx > box.x0 && bx < box.x1 && by > box.y0 && by < box.y1;
}

template <typename Row, typename Whole>
void BrushBins::visit(const Box& box, Row row, Whole whole) const
{
    if (order.empty() || !(box.u1 >= box.u0) || !(box.v1 >= box.v0))
        return;
    for (int by = box.y0; by <= box.y1; ++by) {
        for (int bx = box.x0; bx <= box.x1; ++bx) {
            const auto bin = static_cast<std::size_t>(by * side + bx);
            const int first = binStart[bin];
            const int end = binStart[bin + 1];
            if (first == end)
                continue;
            if (interior(box, bx, by)) {
                whole(first, end);
                continue;
            }
            for (int i = first; i < end; ++i) {
                const int r = order[static_cast<std::size_t>(i)];
                if (box.holds(rowPoints[static_cast<std::size_t>(r)]))
                    row(r);
            }
        }
    }
}

std::vector<int> BrushBins::rowsIn(float u0, float v0, float u1, float v1) const
{
    // marked in a bitmap and read out in order: sorted without sorting
    std::vector<std::uint64_t> marked((static_cast<std::size_t>(rowCount) + 63) / 64, 0);
    std::size_t found = 0;
    const auto mark = [&](int r) {
        marked[static_cast<std::size_t>(r) / 64] |= std::uint64_t{1} << (r % 64);
        ++found;
    };
    visit(boxOf(u0, v0, u1, v1), mark, [&](int first, int end) {
        for (int i = first; i < end; ++i)
            mark(order[static_cast<std::size_t>(i)]);
    });
    std::vector<int> rows;
    rows.reserve(found);
    for (std::size_t w = 0; w < marked.size(); ++w) {
        std::uint64_t bits = marked[w];
        while (bits) {
            const int bit = __builtin_ctzll(bits);
            rows.push_back(static_cast<int>(w * 64) + bit);
            bits &= bits - 1;
        }
    }
    return rows;
}

std::vector<int> BrushBins::countsIn(int counted, float u0, float v0, float u1, float v1) const
{
    if (counted < 0 || static_cast<std::size_t>(counted) >= counts.size())
        return {};
    const Counts& c = counts[static_cast<std::size_t>(counted)];
    const auto items = static_cast<std::size_t>(c.items);
    std::vector<int> result(items, 0);
    const Box box = boxOf(u0, v0, u1, v1);
    const auto countRow = [&](int r) {
        const int item = r < c.mapping.rows ? c.mapping.item(r) : RowItems::none;
        if (item >= 0 && item < c.items)
            ++result[static_cast<std::size_t>(item)];
    };
    // the edge rows one by one; the wholly inside bins, a rectangle of them, from the sums
    visit(box, countRow, [](int, int) {});
    if (box.x1 - box.x0 >= 2 && box.y1 - box.y0 >= 2) {
        const std::size_t xa = static_cast<std::size_t>(box.x0) + 1;
        const std::size_t xb = static_cast<std::size_t>(box.x1);
        const std::size_t ya = static_cast<std::size_t>(box.y0) + 1;
        const std::size_t yb = static_cast<std::size_t>(box.y1);
        for (std::size_t i = 0; i < items; ++i)
            result[i] +=
                c.sums[(yb * stride + xb) * items + i] - c.sums[(ya * stride + xb) * items + i] -
                c.sums[(yb * stride + xa) * items + i] + c.sums[(ya * stride + xa) * items + i];
    }
    return result;
}
