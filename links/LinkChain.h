#pragma once

#include "common/Point3.h"

#include <cstddef>
#include <vector>

// The order in which planes are linked, worked out from their centres alone.
namespace LinkChain {

// Squared distance between two centres, summed in the order y, x, z so that ties break the
// same way every time.
float squaredDistance(const Point3& a, const Point3& b);

// The lower-indexed centre of the most distant pair (ordered pairs, i = k included, the first
// pair always counts); 0 when all centres coincide, -1 when there are none.
int farthest(const std::vector<Point3>& centres);

// A greedy nearest-neighbour path through every centre, starting at farthest(); of equally
// near centres the lower index wins. Centres that compare with nothing (NaN) still join the
// path, after the first candidate in index order.
std::vector<int> nearestPath(const std::vector<Point3>& centres);

// The chain read outward from `head`: the part from head to the end, then the part from head
// back to the start, so an inner head occurs twice. A head at either end gives the chain
// starting there; a chain of one entry becomes empty, and so does a chain without `head`.
template <typename T> std::vector<T> reroot(const std::vector<T>& chain, const T& head)
{
    std::vector<T> result;
    std::size_t at = 0;
    while (at < chain.size() && !(chain[at] == head))
        ++at;
    if (at == chain.size())
        return result;
    if (at + 1 < chain.size()) {
        for (std::size_t i = at; i < chain.size(); ++i)
            result.push_back(chain[i]);
    }
    if (at > 0) {
        for (std::size_t i = at + 1; i-- > 0;)
            result.push_back(chain[i]);
    }
    return result;
}

} // namespace LinkChain
