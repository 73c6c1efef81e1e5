/*
 * Works out once, in the constructor, which rows get a bar and in which slot, and then answers
 * lookups both ways. Rows are first filtered to number cells, then cut to the wanted count, then
 * sorted; the two tables are built last and are inverses of each other for the rows shown. The
 * plain order builds no tables, and its lookups hand the index straight back.
 */
#include "planes/BarOrder.h"

#include "data/DataTable.h"

#include <algorithm>
#include <cmath>
#include <numeric>

BarOrder::BarOrder(const DataTable& table, int valueColumn, const PlaneStyle& style)
{
    if (style.sort == BarSort::AsInFile && style.showCount <= 0)
        return;
    plain = false;
    const int count = table.getRowCount();
    std::vector<int> numbers;
    // Missing values are kept apart because a NaN in the comparisons below would break the
    // ordering the sorts require.
    std::vector<int> missing;
    for (int row = 0; row < count; ++row) {
        const int type = table.getType(row, valueColumn);
        if (type != ColumnType::Float && type != ColumnType::Percent)
            continue;
        (std::isnan(table.getValue(row, valueColumn)) ? missing : numbers).push_back(row);
    }
    const auto value = [&table, valueColumn](int row) { return table.getValue(row, valueColumn); };

    if (style.showCount > 0 && static_cast<size_t>(style.showCount) < numbers.size()) {
        // the N largest (or smallest), ties to the earlier row
        std::stable_sort(numbers.begin(), numbers.end(), [&](int a, int b) {
            return style.showBottom ? value(a) < value(b) : value(a) > value(b);
        });
        // Back to row order after the cut, so that the stable sort below again settles ties by
        // row. For values 5, 9, 5, 7 and a count of 3, the cut leaves rows 1, 3, 0, which become
        // 0, 1, 3.
        numbers.resize(static_cast<size_t>(style.showCount));
        std::sort(numbers.begin(), numbers.end());
        missing.clear();
    } else if (style.showCount > 0) {
        // A count that covers every number still drops the missing values.
        missing.clear();
    }
    if (style.sort == BarSort::Ascending)
        std::stable_sort(numbers.begin(), numbers.end(),
                         [&](int a, int b) { return value(a) < value(b); });
    else if (style.sort == BarSort::Descending)
        std::stable_sort(numbers.begin(), numbers.end(),
                         [&](int a, int b) { return value(a) > value(b); });

    rows = std::move(numbers);
    // In file order a missing value keeps its place among the others.
    if (style.sort == BarSort::AsInFile) {
        rows.insert(rows.end(), missing.begin(), missing.end());
        std::sort(rows.begin(), rows.end());
    } else {
        rows.insert(rows.end(), missing.begin(), missing.end());
    }
    // With 4 rows and rows = {3, 0}, places becomes {1, -1, -1, 0}.
    places.assign(static_cast<size_t>(count), -1);
    for (size_t slot = 0; slot < rows.size(); ++slot)
        places[static_cast<size_t>(rows[slot])] = static_cast<int>(slot);
}

int BarOrder::rowAt(int slot) const
{
    // No range check in the plain order: a slot past the last row comes back unchanged, so the
    // caller must check it.
    if (plain)
        return slot;
    return slot >= 0 && static_cast<size_t>(slot) < rows.size() ? rows[static_cast<size_t>(slot)]
                                                                : -1;
}

int BarOrder::slotOf(int row) const
{
    if (plain)
        return row;
    return row >= 0 && static_cast<size_t>(row) < places.size() ? places[static_cast<size_t>(row)]
                                                                : -1;
}
