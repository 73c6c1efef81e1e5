/*
 * Holds a set of table rows as a sorted vector without duplicates and translates between rows and
 * a plane's items. Rows given to the changing methods are normalised first, because the set
 * algorithms and the binary search need sorted input. The changes then go through set, the one
 * place that assigns the vector and raises the version.
 */
#include "links/RowPick.h"

#include "links/LinkTypes.h"

#include <algorithm>
#include <iterator>

namespace {

std::vector<int> normalised(std::vector<int> rows)
{
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](int r) { return r < 0; }), rows.end());
    std::sort(rows.begin(), rows.end());
    // unique removes only adjacent duplicates, hence the sort before it: 5, -1, 2, 5 becomes 2, 5.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace

bool RowPick::contains(int row) const
{
    return std::binary_search(picked.begin(), picked.end(), row);
}

bool RowPick::containsAll(const std::vector<int>& rows) const
{
    return !rows.empty() && std::includes(picked.begin(), picked.end(), rows.begin(), rows.end());
}

bool RowPick::set(std::vector<int> rows)
{
    // An equal pick leaves the version alone, so what depends on it does not go stale. The rows
    // must already be sorted and unique.
    if (rows == picked)
        return false;
    picked = std::move(rows);
    ++changes;
    return true;
}

bool RowPick::clear()
{
    return set({});
}

bool RowPick::replace(std::vector<int> rows)
{
    return set(normalised(std::move(rows)));
}

bool RowPick::add(const std::vector<int>& rows)
{
    const std::vector<int> more = normalised(rows);
    std::vector<int> merged;
    merged.reserve(picked.size() + more.size());
    std::set_union(picked.begin(), picked.end(), more.begin(), more.end(),
                   std::back_inserter(merged));
    return set(std::move(merged));
}

bool RowPick::remove(const std::vector<int>& rows)
{
    const std::vector<int> less = normalised(rows);
    std::vector<int> left;
    left.reserve(picked.size());
    std::set_difference(picked.begin(), picked.end(), less.begin(), less.end(),
                        std::back_inserter(left));
    return set(std::move(left));
}

bool RowPick::toggle(const std::vector<int>& rows)
{
    const std::vector<int> items = normalised(rows);
    // With 2, 5 and 9 picked, toggling 5 and 2 leaves 9, while toggling 5 and 7 adds 7.
    return containsAll(items) ? remove(items) : add(items);
}

std::vector<int> RowPick::itemsOn(const LinkRecord& record) const
{
    std::vector<int> items;
    if (record.smallItems.empty() && record.items.empty()) {
        // row r is item r
        for (int row : picked) {
            if (row >= record.rows)
                break;
            items.push_back(row);
        }
        return items;
    }
    for (int row : picked) {
        if (row >= record.rows)
            break;
        const int item = record.item(row);
        if (item != LinkRecord::none)
            items.push_back(item);
    }
    // Several rows can share a slice, and ascending rows need not give ascending items.
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    return items;
}

std::vector<int> RowPick::rowsOf(const LinkRecord& record, const std::vector<int>& items)
{
    std::vector<int> rows;
    if (record.smallItems.empty() && record.items.empty()) {
        for (int item : items)
            if (item >= 0 && item < record.rows)
                rows.push_back(item);
        return rows;
    }
    for (int row = 0; row < record.rows; ++row) {
        // A row without an item gives -1, which matches nothing as long as items holds no negative
        // entry.
        if (std::binary_search(items.begin(), items.end(), record.item(row)))
            rows.push_back(row);
    }
    return rows;
}
