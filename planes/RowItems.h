#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Which item of a plane stands for each table row: the links end there, a pick of rows lights
// it, and picking it picks its rows. A map, a bar chart or a scatter plot has an item per row,
// so it keeps no list; other kinds (a pie's slices) keep one entry per row.
struct RowItems
{
    int rows = 0; // the rows covered: 0 to rows - 1
    // The item of each row, a byte each when every item is below 255 (a pie's slices mostly
    // are; 255 stands for none), else in `items` (-1 for none); both empty when row r is item r.
    std::vector<std::uint8_t> smallItems;
    std::vector<int> items;

    // A row that no item stands for (a pie row whose values are all missing): no link ends there.
    static constexpr int none = -1;
    static constexpr std::uint8_t smallNone = 255;

    int item(int row) const
    {
        const auto r = static_cast<std::size_t>(row);
        if (!smallItems.empty())
            return smallItems[r] == smallNone ? none : smallItems[r];
        return items.empty() ? row : items[r];
    }

    // Row r is item r, for `rows` rows (none for a negative count).
    static RowItems identity(int rows);
    // Row r is item `items[r]` (`none` for no item), kept in bytes when every item fits.
    static RowItems listed(std::vector<int> items);
};
