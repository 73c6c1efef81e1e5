#pragma once

#include "common/Point3.h"
#include "links/LinkTypes.h"
#include "planes/PlaneGeometry.h"

#include <functional>
#include <vector>

// The curves of the links between two planes, without OpenGL.
//
// Each link is a curve from its item on the first plane (PA) to its item on the second (PB)
// through a middle control point, smoothed by four rounds of corner cutting into 48 points. A
// link that shares an exact end point with a later link of the same pair starts a bundle: from
// then on every link of the pair bends toward the mean far end S of that fan. Points are equal
// when all three floats compare equal, so -0.0 equals 0.0 and NaN equals nothing.
namespace LinkCurves {

constexpr int pointsPerCurve = 48;

// One plane's items in world space for one frame, with items at equal positions gathered.
struct PlaneItems
{
    std::vector<Point3> world;
    // Per item, an id shared by the items at equal positions; -1 when the position equals
    // nothing (a NaN coordinate).
    std::vector<int> group;
    // The id of the point (-1, -1, -1) at which an unknown item stands.
    int missingGroup = 0;
    int groupCount = 0;
};

// World positions of every item, each transformed once.
PlaneItems planeItems(const PlanePose& pose, const std::vector<Point3>& itemPoints);
// World positions of the listed items of a plane of `itemCount` items, gathered as planeItems
// gathers them; `anchor` gives an item's point in plane units. The other items stand nowhere
// (not a number), so only links between listed items may be drawn from the result; their
// curves are those drawn from planeItems.
PlaneItems listedItems(const PlanePose& pose, int itemCount, const std::vector<int>& listed,
                       const std::function<Point3(int)>& anchor);
// Gathers given world positions.
PlaneItems groupedItems(std::vector<Point3> world);

// Leaves out the links whose item on either plane stands at a position that is not finite (a
// map region without an anchor): there is no place for such a link to end. Items past the end
// of a plane stay; they are reported when the ends are resolved.
void dropUnplaced(const PlaneItems& a, const PlaneItems& b, std::vector<LinkPair>& pairs);

// The two ends of every link of a pair, with the group of each end on its plane. An unknown
// item prints "\nError: point not found!" and stands at (-1, -1, -1).
struct PairEnds
{
    std::vector<Point3> first;
    std::vector<Point3> second;
    std::vector<int> firstGroup;
    std::vector<int> secondGroup;
    int firstGroups = 0;
    int secondGroups = 0;
};

PairEnds resolveEnds(const PlaneItems& a, const PlaneItems& b, const std::vector<LinkPair>& pairs);

// The middle control point of every link, in link order.
std::vector<Point3> middlePoints(const PairEnds& ends);

// One round of corner cutting of the segment from p to q.
inline Point3 cutNear(const Point3& p, const Point3& q)
{
    return {0.75f * p.x + 0.25f * q.x, 0.75f * p.y + 0.25f * q.y, 0.75f * p.z + 0.25f * q.z};
}
inline Point3 cutFar(const Point3& p, const Point3& q)
{
    return {0.25f * p.x + 0.75f * q.x, 0.25f * p.y + 0.75f * q.y, 0.25f * p.z + 0.75f * q.z};
}

// Writes the pointsPerCurve points of the curve from pa through m to pb.
void smoothCurve(const Point3& pa, const Point3& m, const Point3& pb, Point3* out);

// A path of more control points, as a bundled link follows: six of them, cut three times, make
// the same pointsPerCurve points, the first and the last exactly.
constexpr int pathControlPoints = 6;
void smoothPath(const Point3* control, Point3* out);

// Appends the curves of all links of a pair to `out`, pointsPerCurve points each, in link
// order; returns the number of curves.
int appendPairCurves(const PlaneItems& a, const PlaneItems& b, const std::vector<LinkPair>& pairs,
                     std::vector<Point3>& out);
// The same from the pair's resolved ends. With `chosen`, only the curves of those links (indices
// into the ends, in that order), each still bent by the fans of all the pair's links.
int appendPairCurves(const PairEnds& ends, std::vector<Point3>& out,
                     const std::vector<int>* chosen = nullptr);

// Red, green and blue of point k of a curve: from (1, 0, 0) at its first plane toward green.
inline Point3 colourAt(int k)
{
    const float t = static_cast<float>(k) / static_cast<float>(pointsPerCurve);
    return {1.0f - t, t, 0.0f};
}

// Makes `out` hold the colours of `curves` curves, as red, green, blue floats per point. Kept
// colours of earlier calls are not written again.
void fillColours(std::vector<float>& out, int curves);

} // namespace LinkCurves
