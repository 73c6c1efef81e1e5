#include "planes/RowItems.h"

#include <algorithm>

RowItems RowItems::identity(int rows)
{
    RowItems mapping;
    mapping.rows = std::max(rows, 0);
    return mapping;
}

RowItems RowItems::listed(std::vector<int> items)
{
    RowItems mapping;
    mapping.rows = static_cast<int>(items.size());
    const bool small = std::all_of(items.begin(), items.end(), [](int item) {
        return item == none || (item >= 0 && item < smallNone);
    });
    if (small && !items.empty()) {
        mapping.smallItems.reserve(items.size());
        for (int item : items)
            mapping.smallItems.push_back(item == none ? smallNone
                                                      : static_cast<std::uint8_t>(item));
    } else {
        mapping.items = std::move(items);
    }
    return mapping;
}
