#include "links/LinkCurves.h"

#include "common/Diagnostics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Hashing follows float ==: both zeros hash alike. NaN never gets this far.
std::uint64_t keyBits(float f)
{
    // A negative zero equals a positive one but has other bits; storing the positive one makes
    // equal keys hash alike.
    if (f == 0.0f)
        f = 0.0f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

struct PointHash
{
    std::size_t operator()(const Point3& p) const
    {
        // Multiplying between coordinates makes their order count, and the last shift folds high
        // bits into the low ones.
        std::uint64_t h = keyBits(p.x);
        h = h * 0x9E3779B97F4A7C15ull ^ keyBits(p.y);
        h = h * 0x9E3779B97F4A7C15ull ^ keyBits(p.z);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// A NaN coordinate makes a point unequal to itself; as a map key it could never be found again.
bool equalsItself(const Point3& p)
{
    return p == p;
}

// The end given to a link whose item index is out of range.
constexpr Point3 missingPoint{-1.0f, -1.0f, -1.0f};

// The first link whose end is shared by a later link, or -1.
int fanStart(const std::vector<int>& group, int groupCount)
{
    // Counts the members of each group, then takes each link off as it is passed, so what remains
    // is the number of later links with the same end. For groups {0, 1, 1}, link 0 leaves 0 and
    // link 1 leaves 1, so the result is 1.
    std::vector<int> later(static_cast<std::size_t>(groupCount), 0);
    for (int g : group) {
        if (g >= 0)
            ++later[static_cast<std::size_t>(g)];
    }
    for (std::size_t o = 0; o < group.size(); ++o) {
        const int g = group[o];
        if (g >= 0 && --later[static_cast<std::size_t>(g)] > 0)
            return static_cast<int>(o);
    }
    return -1;
}

// Adds the far ends of the links after `at` that share its near end, in link order.
void addFan(const std::vector<int>& nearGroup, const std::vector<Point3>& far, std::size_t at,
            Point3& sum, int& count)
{
    // Adds to what sum and count already hold and leaves out the link at `at` itself. With `at`
    // from fanStart at least one later link matches, so count is above zero when middlePoints
    // divides by it.
    for (std::size_t k = at + 1; k < nearGroup.size(); ++k) {
        if (nearGroup[k] != nearGroup[at])
            continue;
        sum.x = sum.x + far[k].x;
        sum.y = sum.y + far[k].y;
        sum.z = sum.z + far[k].z;
        ++count;
    }
}

void resolveEnd(const LinkCurves::PlaneItems& items, int item, std::vector<Point3>& ends,
                std::vector<int>& groups)
{
    // Either path pushes exactly one point and one group, which keeps both vectors in step with
    // the pairs. Links with a bad index share one group and so can form a fan of their own.
    if (item >= 0 && static_cast<std::size_t>(item) < items.world.size()) {
        ends.push_back(items.world[static_cast<std::size_t>(item)]);
        groups.push_back(items.group[static_cast<std::size_t>(item)]);
        return;
    }
    Diagnostics::out("\nError: point not found!");
    ends.push_back(missingPoint);
    groups.push_back(items.missingGroup);
}

} // namespace

namespace LinkCurves {

PlaneItems planeItems(const PlanePose& pose, const std::vector<Point3>& itemPoints)
{
    std::vector<Point3> world;
    world.reserve(itemPoints.size());
    const PlaneGeometry::PoseToWorld toWorld(pose);
    for (const Point3& p : itemPoints)
        world.push_back(toWorld(PlaneGeometry::planeUnitsToLocal(p.x, p.y)));
    return groupedItems(std::move(world));
}

PlaneItems listedItems(const PlanePose& pose, int itemCount, const std::vector<int>& listed,
                       const std::function<Point3(int)>& anchor)
{
    constexpr float nowhere = std::numeric_limits<float>::quiet_NaN();
    // Items not listed stay NaN: groupedItems leaves them in group -1, and dropUnplaced removes
    // the links that lead to them.
    std::vector<Point3> world(static_cast<std::size_t>(std::max(itemCount, 0)),
                              Point3{nowhere, nowhere, nowhere});
    for (const int item : listed) {
        if (item < 0 || item >= itemCount)
            continue;
        const Point3 p = anchor(item);
        world[static_cast<std::size_t>(item)] =
            PlaneGeometry::localToWorld(pose, PlaneGeometry::planeUnitsToLocal(p.x, p.y));
    }
    return groupedItems(std::move(world));
}

PlaneItems groupedItems(std::vector<Point3> world)
{
    PlaneItems items;
    items.world = std::move(world);
    items.group.resize(items.world.size(), -1);
    // Open addressing, at most half full, each slot holding its position's bits and id: a
    // million items would cost a node each in a node-based map.
    struct Slot
    {
        std::uint32_t x, y, z;
        int id;
    };
    const auto placed = static_cast<std::size_t>(
        std::count_if(items.world.begin(), items.world.end(), equalsItself));
    std::size_t size = 16;
    while (size < (placed + 1) * 2)
        size *= 2;
    const std::size_t mask = size - 1;
    std::vector<Slot> table(size, Slot{0, 0, 0, -1});
    const PointHash hash;
    // The id of position p, a new one when it has none yet.
    const auto idOf = [&](const Point3& p) {
        const auto x = static_cast<std::uint32_t>(keyBits(p.x));
        const auto y = static_cast<std::uint32_t>(keyBits(p.y));
        const auto z = static_cast<std::uint32_t>(keyBits(p.z));
        std::size_t at = hash(p) & mask;
        while (table[at].id >= 0) {
            const Slot& held = table[at];
            if (held.x == x && held.y == y && held.z == z)
                return held.id;
            at = (at + 1) & mask;
        }
        table[at] = {x, y, z, items.groupCount};
        return items.groupCount++;
    };
    for (std::size_t i = 0; i < items.world.size(); ++i) {
        const Point3& p = items.world[i];
        if (equalsItself(p))
            items.group[i] = idOf(p);
    }
    // an unknown item stands at the missing point, with the items there if there are any
    items.missingGroup = idOf(missingPoint);
    return items;
}

void dropUnplaced(const PlaneItems& a, const PlaneItems& b, std::vector<LinkPair>& pairs)
{
    const auto unplaced = [](const PlaneItems& items, int item) {
        // An index out of range does not count as unplaced: such a link stays, and resolveEnd
        // reports it.
        if (item < 0 || static_cast<std::size_t>(item) >= items.world.size())
            return false;
        const Point3& p = items.world[static_cast<std::size_t>(item)];
        return !(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    };
    // remove_if keeps the remaining links in order, which matters because middlePoints depends on
    // it.
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [&](const LinkPair& pair) {
                                   return unplaced(a, pair.itemA) || unplaced(b, pair.itemB);
                               }),
                pairs.end());
}

PairEnds resolveEnds(const PlaneItems& a, const PlaneItems& b, const std::vector<LinkPair>& pairs)
{
    PairEnds ends;
    ends.first.reserve(pairs.size());
    ends.second.reserve(pairs.size());
    ends.firstGroup.reserve(pairs.size());
    ends.secondGroup.reserve(pairs.size());
    for (const LinkPair& pair : pairs) {
        resolveEnd(a, pair.itemA, ends.first, ends.firstGroup);
        resolveEnd(b, pair.itemB, ends.second, ends.secondGroup);
    }
    // groupCount includes the missing group, so the counters in fanStart have a place for each id.
    ends.firstGroups = a.groupCount;
    ends.secondGroups = b.groupCount;
    return ends;
}

// Two links from x = 0 to x = 2 and x = 6 share their first end. At link 0 the far end of link 1
// is summed, giving 6 with a count of 1, and both middles land at x = 3.
std::vector<Point3> middlePoints(const PairEnds& ends)
{
    const std::size_t n = ends.first.size();
    std::vector<Point3> middles(n);

    // Each side's fan is found once, at the first link that shares its end with a later one;
    // its far ends are summed at that link, in link order, and the sum then holds for the rest
    // of the pair.
    const int firstAt = fanStart(ends.firstGroup, ends.firstGroups);
    const int secondAt = fanStart(ends.secondGroup, ends.secondGroups);
    Point3 sum{0.0f, 0.0f, 0.0f};
    int count = 0;
    bool onFirst = false;
    bool onSecond = false;

    for (std::size_t o = 0; o < n; ++o) {
        if (static_cast<int>(o) == firstAt) {
            addFan(ends.firstGroup, ends.second, o, sum, count);
            onFirst = true;
        }
        if (static_cast<int>(o) == secondAt) {
            addFan(ends.secondGroup, ends.first, o, sum, count);
            onSecond = true;
        }
        const Point3& pa = ends.first[o];
        const Point3& pb = ends.second[o];
        // Once a fan has started, each later link uses the sum, whether or not it belongs to the
        // fan; links before it use the midpoint of their own ends.
        if (onFirst || onSecond) {
            const float c = static_cast<float>(count);
            const Point3 s{sum.x / c, sum.y / c, sum.z / c};
            // If both fans have started, the sum holds far ends from both sides and the first
            // plane's end is the one averaged with it.
            const Point3& own = onFirst ? pa : pb;
            middles[o] = {(own.x + s.x) / 2.0f, (own.y + s.y) / 2.0f, (own.z + s.z) / 2.0f};
        } else {
            middles[o] = {(pa.x + pb.x) / 2.0f, (pa.y + pb.y) / 2.0f, (pa.z + pb.z) / 2.0f};
        }
    }
    return middles;
}

void smoothCurve(const Point3& pa, const Point3& m, const Point3& pb, Point3* out)
{
    // A round reads one buffer and writes the other, so no point is overwritten before it is used.
    // The count doubles each round: 3, 6, 12, 24, 48.
    Point3 buffers[2][pointsPerCurve];
    Point3* current = buffers[0];
    current[0] = pa;
    current[1] = m;
    current[2] = pb;
    int count = 3;
    for (int round = 0; round < 4; ++round) {
        // The last round writes straight into the output.
        Point3* next = round == 3 ? out : buffers[(round + 1) % 2];
        int written = 0;
        // Cutting alone would pull the curve away from its ends, so both are written unchanged in
        // each round.
        next[written++] = pa;
        for (int j = 0; j + 1 < count; ++j) {
            next[written++] = cutNear(current[j], current[j + 1]);
            next[written++] = cutFar(current[j], current[j + 1]);
        }
        next[written++] = pb;
        current = next;
        count = written;
    }
}

void smoothPath(const Point3* control, Point3* out)
{
    // each round doubles the points: the two ends, and two cuts on each of count - 1 segments
    static_assert(pathControlPoints * 8 == pointsPerCurve,
                  "three rounds of cutting make a whole curve");
    Point3 buffers[2][pointsPerCurve];
    // The first round reads control directly, so the writes go to buffers[0], buffers[1] and then
    // out. The ends are read from control in each round, so out must not overlap it.
    const Point3* current = control;
    int count = pathControlPoints;
    for (int round = 0; round < 3; ++round) {
        Point3* next = round == 2 ? out : buffers[round % 2];
        int written = 0;
        next[written++] = control[0];
        for (int j = 0; j + 1 < count; ++j) {
            next[written++] = cutNear(current[j], current[j + 1]);
            next[written++] = cutFar(current[j], current[j + 1]);
        }
        next[written++] = control[pathControlPoints - 1];
        current = next;
        count = written;
    }
}

int appendPairCurves(const PlaneItems& a, const PlaneItems& b, const std::vector<LinkPair>& pairs,
                     std::vector<Point3>& out)
{
    return appendPairCurves(resolveEnds(a, b, pairs), out);
}

int appendPairCurves(const PairEnds& ends, std::vector<Point3>& out, const std::vector<int>* chosen)
{
    const std::vector<Point3> middles = middlePoints(ends);
    const std::size_t count = chosen ? chosen->size() : ends.first.size();
    const std::size_t base = out.size();
    out.resize(base + count * pointsPerCurve);
    for (std::size_t c = 0; c < count; ++c) {
        const auto o = chosen ? static_cast<std::size_t>((*chosen)[c]) : c;
        smoothCurve(ends.first[o], middles[o], ends.second[o],
                    out.data() + base + c * pointsPerCurve);
    }
    return static_cast<int>(count);
}

void fillColours(std::vector<float>& out, int curves)
{
    const std::size_t needed = static_cast<std::size_t>(curves) * pointsPerCurve * 3;
    // A buffer that is long enough is left alone and may be longer than asked for, so its size
    // does not tell the number of curves.
    if (out.size() >= needed)
        return;
    // A colour depends only on the point's place within its curve, so earlier ones stay valid and
    // filling resumes behind them. With 48 points per curve and 2 curves present, it resumes at
    // point 96, the first of curve 2.
    std::size_t point = out.size() / 3;
    out.resize(needed);
    for (; point * 3 < needed; ++point) {
        const Point3 c = colourAt(static_cast<int>(point % pointsPerCurve));
        out[point * 3] = c.x;
        out[point * 3 + 1] = c.y;
        out[point * 3 + 2] = c.z;
    }
}

} // namespace LinkCurves
