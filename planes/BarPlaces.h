#pragma once

#include "common/Point3.h"
#include "planes/BarLayout.h"
#include "planes/BarOrder.h"

#include <memory>
#include <vector>

class DataTable;

// Where each row's bar and anchor stand, worked out when asked instead of kept per row, so a
// chart of a million rows costs a few kilobytes. The places are float sums added up row by row
// (the drawing does the same); every 64th sum is kept, and a row's place is found again by
// adding on from the nearest kept one, which gives the same bits as the whole walk.
class BarPlaces
{
public:
    BarPlaces() = default;
    BarPlaces(const BarLayout& layout, std::shared_ptr<const DataTable> table, int valueColumn);
    // The bars of a chart that shows rows in `order`: slot s stands s bar widths and gaps from
    // the left margin. A row without a slot has no bar and no anchor (NaN).
    BarPlaces(const BarLayout& layout, std::shared_ptr<const DataTable> table, int valueColumn,
              BarOrder order);

    int rowCount() const { return rows; }
    // Whether the row gets a bar and a label: a number cell. Other rows take no room.
    bool hasBar(int row) const;
    // The row's anchor, as BarLayout::anchors gives it; (0, 0, 0) outside the table.
    Point3 anchor(int row) const;
    // The left edge of the row's bar as drawn; NaN for a row without a bar or outside the table.
    float barLeft(int row) const;
    float barHeight(int row) const;
    // What BarLayout::hitTest gives for the anchors, without building them.
    int hitTest(float u, float v) const;

    const BarOrder& barOrder() const { return order; }

    static constexpr int stride = 64;

private:
    float anchorX(int row) const;
    float slotLeft(int slot) const;

    BarLayout layout;
    std::shared_ptr<const DataTable> table;
    int valueColumn = -1;
    int rows = 0;
    BarOrder order;
    // The anchor x of rows 0, 64, 128, ..., and the drawn left edge the next bar at or after
    // each of those rows starts from.
    std::vector<float> anchorMarks;
    std::vector<float> leftMarks;
};
