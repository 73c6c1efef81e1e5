#pragma once

#include "common/Point3.h"

// A plane's placement: position of its local origin (its top-right corner) and its turns in
// degrees about x and y.
struct PlanePose
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rotX = 0.0f;
    float rotY = 0.0f;

    friend bool operator==(const PlanePose& a, const PlanePose& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.rotX == b.rotX && a.rotY == b.rotY;
    }
};

// The plane's transform without OpenGL. In its local frame a plane is the rectangle from
// (-4, -3, 0) to (0, 0, 0); a local point is turned by rotX about x, then by rotY about y, then
// moved by the position: the modelview translate * rotateY * rotateX applied to the point.
namespace PlaneGeometry {

Point3 localToWorld(const PlanePose& pose, const Point3& local);
// localToWorld for many points of one pose: the turns' cosines and sines worked out once, the
// same floats for every point.
class PoseToWorld
{
public:
    explicit PoseToWorld(const PlanePose& pose);
    Point3 operator()(const Point3& local) const;

private:
    PlanePose at;
    float cosX = 1.0f;
    float sinX = 0.0f;
    float cosY = 1.0f;
    float sinY = 0.0f;
};
// The inverse: translate back, turn by -rotY about y, then by -rotX about x.
Point3 worldToLocal(const PlanePose& pose, const Point3& world);

// Plane units (u, v) run 0..1 left to right and bottom to top over the plane.
inline Point3 planeUnitsToLocal(float u, float v)
{
    return {u * 4.0f - 4.0f, v * 3.0f - 3.0f, 0.0f};
}
inline Point3 localToPlaneUnits(const Point3& local)
{
    return {local.x / 4.0f + 1.0f, local.y / 3.0f + 1.0f, local.z};
}

inline Point3 centerInWorld(const PlanePose& pose)
{
    return localToWorld(pose, {-2.0f, -1.5f, 0.0f});
}

} // namespace PlaneGeometry
