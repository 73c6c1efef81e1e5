#include "links/LinkRecords.h"

#include <algorithm>
#include <cmath>

namespace LinkRecords {

LinkRecord rowRecord(int rowCount)
{
    LinkRecord record;
    record.rows = std::max(rowCount, 0);
    return record;
}

std::vector<LinkPair> pairs(const LinkRecord& a, const LinkRecord& b, const LinkRecord* highlight,
                            int highlightItem, int rowCount)
{
    int rows = std::min({std::max(rowCount, 0), a.rows, b.rows});
    if (highlight)
        rows = std::min(rows, highlight->rows);

    std::vector<LinkPair> result;
    result.reserve(highlight ? 0 : static_cast<std::size_t>(rows));
    for (int k = 0; k < rows; ++k) {
        if (highlight && highlight->item(k) != highlightItem)
            continue;
        const int itemA = a.item(k);
        const int itemB = b.item(k);
        if (itemA == LinkRecord::none || itemB == LinkRecord::none)
            continue;
        result.push_back({itemA, itemB, k});
    }
    return result;
}

std::vector<LinkPair> pickedPairs(const LinkRecord& a, const LinkRecord& b,
                                  const std::vector<int>& rows, int rowCount)
{
    const int end = std::min({std::max(rowCount, 0), a.rows, b.rows});
    std::vector<LinkPair> result;
    result.reserve(rows.size());
    for (int k : rows) {
        if (k < 0)
            continue;
        // Rows ascend, so those that follow are out of range too.
        if (k >= end)
            break;
        const int itemA = a.item(k);
        const int itemB = b.item(k);
        if (itemA == LinkRecord::none || itemB == LinkRecord::none)
            continue;
        result.push_back({itemA, itemB, k});
    }
    return result;
}

std::vector<LinkPair> sample(std::vector<LinkPair> pairs, std::size_t budget)
{
    if (pairs.size() <= budget)
        return pairs;
    if (budget == 0)
        return {};
    // Rounded up to stay within the budget: 10 pairs and a budget of 4 give step 3 and keep 0, 3,
    // 6 and 9, where step 2 would keep five.
    const std::size_t step = (pairs.size() + budget - 1) / budget;
    std::size_t kept = 0;
    // kept never passes k, so no pair is overwritten before it is read.
    for (std::size_t k = 0; k < pairs.size(); k += step)
        pairs[kept++] = pairs[k];
    pairs.resize(kept);
    return pairs;
}

} // namespace LinkRecords
