#pragma once

#include "links/LinkTypes.h"

#include <cstddef>
#include <vector>

// Building link records and reading the links between two of them.
namespace LinkRecords {

// A map or bar chart: row r is item r.
LinkRecord rowRecord(int rowCount);

// The links between the planes of `a` and `b`, one per row in row order; a row that no item
// stands for on either plane has none. With a highlight record only the rows whose entry there
// names `highlightItem` are kept. Rows past the end of
// any record involved are not read.
std::vector<LinkPair> pairs(const LinkRecord& a, const LinkRecord& b, const LinkRecord* highlight,
                            int highlightItem, int rowCount);

// The links between the planes of `a` and `b` of the picked `rows` only (ascending), in row
// order; rows past the end of either record or of `rowCount` have none.
std::vector<LinkPair> pickedPairs(const LinkRecord& a, const LinkRecord& b,
                                  const std::vector<int>& rows, int rowCount);

// At most `budget` of `pairs`, spread evenly: every k-th link from the first, k the smallest
// step that keeps within the budget. All of them when they fit; none for a budget of 0.
std::vector<LinkPair> sample(std::vector<LinkPair> pairs, std::size_t budget);

} // namespace LinkRecords
