/*
 * Turns the links between two planes into coloured line segments, handed one by one to the
 * caller's draw callback. Each link looks up its two ends, picks a middle point and rounds the
 * corner there into a polyline. The middle point depends on fan totals carried from link to link,
 * so the order of pairs affects the shapes.
 */
#pragma once

// Link drawing read word for word: every link compares its ends with every later link of the
// pair and puts items into world space on each use. Quadratic per pair; kept as the reference
// that the fast curves must match bit for bit.

#include "common/Point3.h"
#include "links/LinkTypes.h"
#include "planes/PlaneGeometry.h"

#include <cstdio>
#include <vector>

namespace LiteralLinks {

struct Segment
{
    Point3 from;
    Point3 fromColour;
    Point3 to;
    Point3 toColour;
};

// An item's world position as a plane gives it.
inline Point3 itemInWorld(const PlanePose& pose, const std::vector<Point3>& itemPoints, int item)
{
    // The sign is tested before the cast, since a negative item would become a huge index. A bad
    // item yields (-1, -1, -1) directly, without the pose applied.
    if (!(item >= 0 && static_cast<std::size_t>(item) < itemPoints.size())) {
        std::printf("\nError: point not found!");
        std::fflush(stdout);
        return {-1.0f, -1.0f, -1.0f};
    }
    const Point3& p = itemPoints[static_cast<std::size_t>(item)];
    return PlaneGeometry::localToWorld(pose, PlaneGeometry::planeUnitsToLocal(p.x, p.y));
}

// Draws the links of one plane pair: worldA(item) and worldB(item) give the items' world
// positions on the first and second plane; draw(segment) receives every line segment.
template <typename WorldA, typename WorldB, typename Draw>
void drawPair(WorldA worldA, WorldB worldB, const std::vector<LinkPair>& pairs, Draw draw)
{
    // These totals and flags live outside the loop and are not reset: once a fan is found, every
    // later link bends towards its average too.
    float fanSum[3] = {0.0f, 0.0f, 0.0f};
    int fanCount = 0;
    bool fanOnFirst = false;
    bool fanOnSecond = false;
    std::vector<Point3> curvePoints;
    std::vector<Point3> curveScratch;

    for (std::size_t o = 0; o < pairs.size(); ++o) {
        const Point3 pa = worldA(pairs[o].itemA);
        const Point3 pb = worldB(pairs[o].itemB);
        const bool last = o + 1 == pairs.size();

        if (!fanOnFirst && !last) {
            for (std::size_t k = o + 1; k < pairs.size(); ++k) {
                const Point3 other = worldA(pairs[k].itemA);
                // Ends match by exact position, not item number. All later matches are summed, but
                // not this link's own far end: links 0-5, 0-7, 0-9 give B7 + B9, count 2.
                if (other.x == pa.x && other.y == pa.y && other.z == pa.z) {
                    const Point3 far = worldB(pairs[k].itemB);
                    fanSum[0] += far.x;
                    fanSum[1] += far.y;
                    fanSum[2] += far.z;
                    fanCount += 1;
                    fanOnFirst = true;
                }
            }
        }
        // Adds to the same sum and count as the first scan. With links 0-5, 0-7, 1-7, link two
        // adds A1 to the B7 already there, making the count 2.
        if (!fanOnSecond && !last) {
            for (std::size_t k = o + 1; k < pairs.size(); ++k) {
                const Point3 other = worldB(pairs[k].itemB);
                if (other.x == pb.x && other.y == pb.y && other.z == pb.z) {
                    const Point3 far = worldA(pairs[k].itemA);
                    fanSum[0] += far.x;
                    fanSum[1] += far.y;
                    fanSum[2] += far.z;
                    fanCount += 1;
                    fanOnSecond = true;
                }
            }
        }

        Point3 m;
        if (fanOnFirst || fanOnSecond) {
            // A set flag implies at least one match, so fanCount is not zero here.
            const Point3 s{fanSum[0] / fanCount, fanSum[1] / fanCount, fanSum[2] / fanCount};
            const Point3 own = fanOnFirst ? pa : pb;
            m = {(own.x + s.x) / 2, (own.y + s.y) / 2, (own.z + s.z) / 2};
        } else {
            m = {(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, (pa.z + pb.z) / 2};
        }

        curvePoints = {pa, m, pb};
        curveScratch.clear();
        for (int round = 0; round < 4; ++round) {
            for (std::size_t j = 0; j + 1 < curvePoints.size(); ++j) {
                const Point3 p = curvePoints[j];
                const Point3 q = curvePoints[j + 1];
                curveScratch.push_back({0.75f * p.x + 0.25f * q.x, 0.75f * p.y + 0.25f * q.y,
                                        0.75f * p.z + 0.25f * q.z});
                curveScratch.push_back({0.25f * p.x + 0.75f * q.x, 0.25f * p.y + 0.75f * q.y,
                                        0.25f * p.z + 0.75f * q.z});
            }
            // Corner cutting drops the end points, so each round puts pa and pb back to keep the
            // curve attached. The point count grows 3, 6, 12, 24, 48.
            std::vector<Point3> refined;
            refined.push_back(pa);
            refined.insert(refined.end(), curveScratch.begin(), curveScratch.end());
            refined.push_back(pb);
            curvePoints = refined;
            curveScratch.clear();
        }

        const int n = static_cast<int>(curvePoints.size());
        for (int k = 0; k + 1 < n; ++k) {
            // Colour runs from red towards green. Dividing by n rather than n - 1 ends the last of
            // 47 segments at 47/48, just short of pure green.
            const float t0 = static_cast<float>(k) / n;
            const float t1 = static_cast<float>(k + 1) / n;
            draw(Segment{curvePoints[static_cast<std::size_t>(k)],
                         {1 - t0, t0, 0},
                         curvePoints[static_cast<std::size_t>(k + 1)],
                         {1 - t1, t1, 0}});
        }
    }
}

} // namespace LiteralLinks
