#pragma once

#include "planes/PlaneStyle.h"

#include <vector>

class DataTable;

// Which rows a bar chart shows and where: every row in file order by default, or sorted by
// value, or only the rows of the N largest or smallest values. Item r of the chart stays row r
// whatever the order; only the place of its bar changes.
class BarOrder
{
public:
    // Every row, in file order: the chart as it always was.
    BarOrder() = default;
    // Rows with a number cell in `valueColumn` take part. Ties keep file order. Missing values
    // are never among the largest or smallest; a sorted chart shows them last.
    BarOrder(const DataTable& table, int valueColumn, const PlaneStyle& style);

    // True for the plain order, in which slot r is row r and every row has one.
    bool isPlain() const { return plain; }
    // How many bars stand in an order that is not plain (in the plain one, every row's).
    int shownCount() const { return static_cast<int>(rows.size()); }
    // The row whose bar stands in slot `slot`, -1 outside.
    int rowAt(int slot) const;
    // The slot of row `row`'s bar, -1 when it shows none.
    int slotOf(int row) const;

private:
    bool plain = true;
    std::vector<int> rows;   // slot -> row
    std::vector<int> places; // row -> slot or -1
};
