/*
 * Orders centres by distance alone: farthest picks one end of the widest pair, and nearestPath
 * walks from there to the nearest unvisited centre until each index has been taken once. Both take
 * time growing with the square of the number of centres.
 */
#include "links/LinkChain.h"

namespace LinkChain {

float squaredDistance(const Point3& a, const Point3& b)
{
    // Float addition depends on its order, so rearranging the terms could change which of two
    // near-equal distances wins, and with it the chain.
    const float dy = a.y - b.y;
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dy * dy + dx * dx + dz * dz;
}

int farthest(const std::vector<Point3>& centres)
{
    int result = -1;
    float largest = 0.0f;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        for (std::size_t k = 0; k < centres.size(); ++k) {
            const float d = squaredDistance(centres[i], centres[k]);
            if (result == -1 || d > largest) {
                largest = d;
                result = static_cast<int>(i);
            }
        }
    }
    return result;
}

// Centres at x = 3, 0, 10 and 4 start at index 1, one end of the widest pair, and give the path 1,
// 0, 3, 2.
std::vector<int> nearestPath(const std::vector<Point3>& centres)
{
    std::vector<int> path;
    if (centres.empty())
        return path;
    path.reserve(centres.size());
    std::vector<bool> visited(centres.size(), false);

    int current = farthest(centres);
    path.push_back(current);
    visited[static_cast<std::size_t>(current)] = true;
    while (path.size() < centres.size()) {
        const Point3 from = centres[static_cast<std::size_t>(current)];
        int best = -1;
        float bestDistance = 0.0f;
        for (std::size_t r = 0; r < centres.size(); ++r) {
            if (visited[r])
                continue;
            const float d = squaredDistance(centres[r], from);
            // The first candidate is always taken, so a NaN distance cannot stall the walk.
            if (best == -1 || d < bestDistance) {
                best = static_cast<int>(r);
                bestDistance = d;
            }
        }
        current = best;
        path.push_back(current);
        visited[static_cast<std::size_t>(current)] = true;
    }
    return path;
}

} // namespace LinkChain
