#pragma once

#include <cstdint>
#include <vector>

struct LinkRecord;

// The rows picked at once (brushing): a set of table rows, kept sorted. Every plane highlights
// the items that stand for them, and the links narrow to them. Empty, nothing is brushed and a
// plain click's single highlight works as it always has.
class RowPick
{
public:
    bool empty() const { return picked.empty(); }
    int count() const { return static_cast<int>(picked.size()); }
    // The picked rows in ascending order, each once.
    const std::vector<int>& rows() const { return picked; }
    bool contains(int row) const;
    // True when every one of `rows` (sorted, unique) is picked; false for none.
    bool containsAll(const std::vector<int>& rows) const;

    // Each returns whether the pick changed.
    bool clear();
    // The pick becomes `rows` (any order; duplicates and negative rows are dropped).
    bool replace(std::vector<int> rows);
    bool add(const std::vector<int>& rows);
    bool remove(const std::vector<int>& rows);
    // Shift+click on an item: its rows come out when all of them are picked, else they go in.
    bool toggle(const std::vector<int>& rows);

    // Changes with every change of the pick, so what depends on it can tell it is stale.
    std::uint64_t version() const { return changes; }

    // The items of a plane whose record is `record` that stand for a picked row, ascending.
    std::vector<int> itemsOn(const LinkRecord& record) const;
    // The rows `items` (sorted, unique) of a plane with that record stand for, ascending.
    static std::vector<int> rowsOf(const LinkRecord& record, const std::vector<int>& items);

private:
    bool set(std::vector<int> rows);

    std::vector<int> picked;
    std::uint64_t changes = 0;
};
