#include "links/LinkRecords.h"

#include "data/DataTable.h"

#include <algorithm>

namespace LinkRecords {

std::vector<LinkEntry> rowEntries(int rowCount)
{
    std::vector<LinkEntry> entries;
    entries.reserve(static_cast<std::size_t>(std::max(rowCount, 0)));
    for (int r = 0; r < rowCount; ++r)
        entries.push_back({r, r});
    return entries;
}

std::vector<LinkEntry> pieEntries(const DataTable& table, const std::vector<int>& columns)
{
    const int rowCount = table.getRowCount();
    std::vector<LinkEntry> entries;
    entries.reserve(static_cast<std::size_t>(std::max(rowCount, 0)));
    for (int r = 0; r < rowCount; ++r) {
        int best = 0;
        float max = 0.0f;
        for (std::size_t j = 0; j < columns.size(); ++j) {
            const float value = table.getCell(r, columns[j]).value;
            if (value > max) {
                max = value;
                best = static_cast<int>(j);
            }
        }
        entries.push_back({r, best});
    }
    return entries;
}

std::vector<LinkPair> pairs(const LinkRecord& a, const LinkRecord& b, const LinkRecord* highlight,
                            int highlightItem, int rowCount)
{
    std::size_t rows = std::min(
        {static_cast<std::size_t>(std::max(rowCount, 0)), a.entries.size(), b.entries.size()});
    if (highlight)
        rows = std::min(rows, highlight->entries.size());

    std::vector<LinkPair> result;
    result.reserve(highlight ? 0 : rows);
    for (std::size_t k = 0; k < rows; ++k) {
        const LinkEntry& first = a.entries[k];
        if (highlight) {
            const LinkEntry& lit = highlight->entries[k];
            if (lit.row != first.row || lit.item != highlightItem)
                continue;
        }
        result.push_back({first.item, b.entries[k].item});
    }
    return result;
}

std::vector<LinkPair> sample(std::vector<LinkPair> pairs, std::size_t budget)
{
    if (pairs.size() <= budget)
        return pairs;
    if (budget == 0)
        return {};
    const std::size_t step = (pairs.size() + budget - 1) / budget;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < pairs.size(); k += step)
        pairs[kept++] = pairs[k];
    pairs.resize(kept);
    return pairs;
}

} // namespace LinkRecords
