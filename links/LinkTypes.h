#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class planeBase;

// Which item of one plane stands for each table row. A map or a bar chart has an item per
// row, so it needs no list: only a pie keeps one entry per row.
struct LinkRecord
{
    planeBase* plane = nullptr; // not owned
    int rows = 0;               // the rows the record covers: 0 to rows - 1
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
};

// A link between two neighbouring planes of the chain: the row's item on each plane.
struct LinkPair
{
    int itemA = 0;
    int itemB = 0;
    // The table row the link stands for; -1 when not known. Links are equal by their items.
    int row = -1;

    friend bool operator==(const LinkPair& a, const LinkPair& b)
    {
        return a.itemA == b.itemA && a.itemB == b.itemB;
    }
};
