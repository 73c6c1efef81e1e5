/*
 * Gathers regions into groups with a union-find whose nodes are grid cells and regions. The
 * constructor does all the work: it joins each region to the cells its parts' boxes cover, joins
 * marked cells that touch, then numbers the resulting sets, adds up their areas and picks the
 * bulk. outlyingShare only reads those results.
 */
#include "RegionGroups.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Disjoint sets kept as a forest: a node that is its own parent is the root and stands for its
// set.
struct Sets
{
    std::vector<int> parent;
    explicit Sets(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    int find(int i)
    {
        while (parent[size_t(i)] != i) {
            // Pointing each visited node at its grandparent shortens the path for later searches.
            parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
            i = parent[size_t(i)];
        }
        return i;
    }
    void join(int a, int b) { parent[size_t(find(a))] = find(b); }
};

bool finite(const QRectF& r)
{
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) &&
           std::isfinite(r.bottom());
}

} // namespace

RegionGroups::RegionGroups(const std::vector<Part>& parts, int regionCount, const QRectF& bounds,
                           double cell, bool wrapX)
{
    // -1 marks a region not yet in a group; none is left by the end.
    groupOf.assign(size_t(std::max(regionCount, 0)), -1);
    // Without a usable grid all regions share group 0, which is also the bulk. Writing !(cell >
    // 0.0) catches NaN as well.
    if (regionCount <= 0 || !finite(bounds) || !(cell > 0.0) || !std::isfinite(cell)) {
        std::fill(groupOf.begin(), groupOf.end(), 0);
        groupArea.assign(1, 0.0);
        groupRegions.assign(1, regionCount);
        return;
    }
    constexpr int maxCells = 512;
    cell = std::max({cell, bounds.width() / maxCells, bounds.height() / maxCells});
    // The extra column takes boxes that end on the right edge: a width of 10 with cells of 1 gives
    // 11 columns, and x = 10 falls in the last.
    const int columns = std::clamp(int(std::ceil(bounds.width() / cell)) + 1, 1, maxCells + 1);
    const int rows = std::clamp(int(std::ceil(bounds.height() / cell)) + 1, 1, maxCells + 1);
    const auto column = [&](double x) {
        return std::clamp(int(std::floor((x - bounds.left()) / cell)), 0, columns - 1);
    };
    const auto row = [&](double y) {
        return std::clamp(int(std::floor((y - bounds.top()) / cell)), 0, rows - 1);
    };

    // cells first, then one node per region
    const int cellCount = columns * rows;
    Sets sets(size_t(cellCount) + size_t(regionCount));
    std::vector<char> marked(size_t(cellCount), 0);
    std::vector<char> placed(size_t(regionCount), 0);
    for (const Part& part : parts) {
        if (part.region < 0 || part.region >= regionCount || !finite(part.box))
            continue;
        placed[size_t(part.region)] = 1;
        // Joining every cell to the region's own node ties parts together however far apart they
        // lie.
        const int regionNode = cellCount + part.region;
        for (int r = row(part.box.top()); r <= row(part.box.bottom()); ++r) {
            for (int c = column(part.box.left()); c <= column(part.box.right()); ++c) {
                marked[size_t(r * columns + c)] = 1;
                sets.join(r * columns + c, regionNode);
            }
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (!marked[size_t(r * columns + c)])
                continue;
            // Four of the eight neighbours are enough, as each pair of cells is then met from one
            // of its ends.
            for (const auto& [dr, dc] : {std::pair{0, 1}, {1, -1}, {1, 0}, {1, 1}}) {
                const int nr = r + dr;
                int nc = c + dc;
                if (wrapX)
                    nc = (nc + columns) % columns;
                if (nr >= rows || nc < 0 || nc >= columns || !marked[size_t(nr * columns + nc)])
                    continue;
                sets.join(r * columns + c, nr * columns + nc);
            }
        }
    }

    // Groups are numbered in the order their first region appears.
    std::vector<int> groupOfRoot(sets.parent.size(), -1);
    for (int region = 0; region < regionCount; ++region) {
        if (!placed[size_t(region)])
            continue;
        const int root = sets.find(cellCount + region);
        if (groupOfRoot[size_t(root)] < 0) {
            groupOfRoot[size_t(root)] = int(groupArea.size());
            groupArea.push_back(0.0);
            groupRegions.push_back(0);
        }
        groupOf[size_t(region)] = groupOfRoot[size_t(root)];
        ++groupRegions[size_t(groupOf[size_t(region)])];
    }
    for (const Part& part : parts)
        if (part.region >= 0 && part.region < regionCount && groupOf[size_t(part.region)] >= 0 &&
            std::isfinite(part.area))
            groupArea[size_t(groupOf[size_t(part.region)])] += std::abs(part.area);
    if (groupArea.empty()) {
        groupArea.push_back(0.0);
        groupRegions.push_back(0);
    }
    bulk = int(std::max_element(groupArea.begin(), groupArea.end()) - groupArea.begin());
    // Regions without a part join only after the bulk is chosen, so they add to its count but not
    // its area.
    for (int& group : groupOf) {
        if (group < 0) {
            group = bulk;
            ++groupRegions[size_t(bulk)];
        }
    }
}

// Areas of 80, 15 and 5 give (100 - 80) / 80 = 0.25; a bulk without area gives 0.
double RegionGroups::outlyingShare() const
{
    const double all = std::accumulate(groupArea.begin(), groupArea.end(), 0.0);
    const double main = groupArea[size_t(bulk)];
    return main > 0.0 ? (all - main) / main : 0.0;
}
