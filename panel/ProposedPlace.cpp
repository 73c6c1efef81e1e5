#include "panel/ProposedPlace.h"

#include <algorithm>
#include <array>

namespace {

// A plane's outline in view directions: x / -z and y / -z of its corners.
std::array<float, 4> viewBox(const PlanePose& pose)
{
    std::array<float, 4> box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Point3& local : {Point3{-4.0f, -3.0f, 0.0f}, Point3{0.0f, -3.0f, 0.0f},
                                Point3{0.0f, 0.0f, 0.0f}, Point3{-4.0f, 0.0f, 0.0f}}) {
        const Point3 world = PlaneGeometry::localToWorld(pose, local);
        const float depth = std::max(0.1f, -world.z);
        box[0] = std::min(box[0], world.x / depth);
        box[1] = std::min(box[1], world.y / depth);
        box[2] = std::max(box[2], world.x / depth);
        box[3] = std::max(box[3], world.y / depth);
    }
    return box;
}

} // namespace

namespace ProposedPlace {

bool overlap(const PlanePose& a, const PlanePose& b)
{
    const std::array<float, 4> p = viewBox(a);
    const std::array<float, 4> q = viewBox(b);
    constexpr float margin = 0.01f;
    return p[0] < q[2] + margin && q[0] < p[2] + margin && p[1] < q[3] + margin &&
           q[1] < p[3] + margin;
}

Point3 next(const std::vector<PlanePose>& planes, float rotX, float rotY, const Point3& fallback)
{
    // Rows of places across the view at each depth, in whole units as the fields take them
    // (the view's half-height at its 60 degree field of view is depth · tan 30°, about 0.58 of
    // it; its half-width about 1.4 times that), the default depth first.
    for (const int depth : {10, 14, 18, 24}) {
        const float halfHeight = static_cast<float>(depth) * 0.577f;
        const float halfWidth = halfHeight * 1.4f;
        for (int top = static_cast<int>(halfHeight); static_cast<float>(top) - 3.0f >= -halfHeight;
             top -= 4) {
            for (int right = static_cast<int>(-halfWidth) + 4;
                 static_cast<float>(right) <= halfWidth; right += 5) {
                const PlanePose place{static_cast<float>(right), static_cast<float>(top),
                                      static_cast<float>(-depth), rotX, rotY};
                const bool free =
                    std::none_of(planes.begin(), planes.end(),
                                 [&](const PlanePose& p) { return overlap(p, place); });
                if (free)
                    return {place.x, place.y, place.z};
            }
        }
    }
    return fallback;
}

} // namespace ProposedPlace
