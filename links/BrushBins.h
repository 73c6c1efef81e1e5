#pragma once

#include "common/Point3.h"
#include "planes/RowItems.h"

#include <cstdint>
#include <vector>

// The rows of a brushed plane binned by where their items stand, so that a rectangle dragged
// over it finds its rows bin by bin: the rows of bins wholly inside are taken at once, and only
// the rows of the bins its edges cross are looked at one by one. Linked planes of few items
// (slices, bins, groups) keep each bin's count of rows per item summed over the bins before it
// (prefix sums in both directions), so how many rows inside stand for each of their items costs
// a few look-ups per item plus the edge rows, not a walk over every row. Without OpenGL.
class BrushBins
{
public:
    // Bins across and up the plane.
    static constexpr int side = 128;
    // Linked planes of more items than this are counted row by row.
    static constexpr int mostCountedItems = 64;

    BrushBins() = default;
    // `items` maps the brushed plane's rows to its items, whose anchors in plane units are
    // `anchors`; a row without an item or anchor (not a finite number) is in no bin.
    BrushBins(const RowItems& items, const std::vector<Point3>& anchors);

    int rows() const { return rowCount; }
    // Keeps the counts of a linked plane of `itemCount` items through `mapping`; returns its
    // number for countsIn, or -1 when it has too many items to count by bins.
    int addCounts(const RowItems& mapping, int itemCount);

    // The rows whose item's anchor lies in the box from (u0, v0) to (u1, v1), corners in any
    // order, edges included; ascending.
    std::vector<int> rowsIn(float u0, float v0, float u1, float v1) const;
    // For linked plane `counted`, how many of those rows each of its items stands for.
    std::vector<int> countsIn(int counted, float u0, float v0, float u1, float v1) const;

private:
    struct Box
    {
        float u0, v0, u1, v1;
        // the bins the corners fall in
        int x0, y0, x1, y1;
        bool holds(const Point3& p) const
        {
            return p.x >= u0 && p.x <= u1 && p.y >= v0 && p.y <= v1;
        }
    };
    Box boxOf(float u0, float v0, float u1, float v1) const;
    static int binOf(float f);
    // Calls `row` for every binned row of the bins the box's edges cross that lies in it, and
    // `whole(first, end)` for each run of `order` of a bin wholly inside.
    template <typename Row, typename Whole> void visit(const Box& box, Row row, Whole whole) const;
    bool interior(const Box& box, int bx, int by) const;

    int rowCount = 0;
    // The anchor of each row (not a number for none), the rows ordered by bin, and where each
    // bin's run of them starts.
    std::vector<Point3> rowPoints;
    std::vector<int> order;
    std::vector<int> binStart;

    struct Counts
    {
        RowItems mapping;
        int items = 0;
        // sums[((by * (side + 1)) + bx) * items + item]: the rows of that item in the bins left of
        // bx and below by
        std::vector<std::int32_t> sums;
    };
    std::vector<Counts> counts;
};
