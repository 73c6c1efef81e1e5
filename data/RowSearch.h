#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DataTable;

// Finds the rows whose text in one column contains a typed text, case and accents ignored:
// "dona" finds "Doña Ana, NM", "MONTREAL" finds "Montréal". The column's texts are folded once,
// when the search is made for a table; each look then walks one buffer of folded text, so a
// million names take a few milliseconds.
class RowSearch
{
public:
    RowSearch() = default;
    // Searches `column` of `table` (its first column for names); a column the table lacks
    // finds nothing.
    RowSearch(const std::shared_ptr<const DataTable>& table, int column);

    // Whether this search was made for `table` (and is still the same object).
    bool madeFor(const std::shared_ptr<const DataTable>& table) const;
    // The rows whose text contains `text` once both are folded, in ascending order; none for
    // an empty text.
    std::vector<int> find(const QString& text) const;

    // Lower case without accents or other marks, compatibility forms decomposed ("ﬁ" is
    // "fi"), line breaks and other controls as spaces.
    static QString fold(const QString& text);

private:
    std::weak_ptr<const DataTable> source;
    const DataTable* sourceAddress = nullptr;
    // Every row's folded text as UTF-8, one after the other; row r starts at starts[r].
    std::string folded;
    std::vector<std::uint64_t> starts;
};
