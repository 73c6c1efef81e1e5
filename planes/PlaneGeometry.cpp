#include "planes/PlaneGeometry.h"

#include <cmath>

namespace {

constexpr float degreesToRadians = 3.14159265358979323846f / 180.0f;

// Counter-clockwise seen from the positive end of the axis, as glRotatef turns.
Point3 turnAboutX(const Point3& p, float degrees)
{
    const float a = degrees * degreesToRadians;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // Turning by 90 degrees takes (0, 1, 0) to about (0, 0, 1).
    return {p.x, c * p.y - s * p.z, s * p.y + c * p.z};
}

Point3 turnAboutY(const Point3& p, float degrees)
{
    const float a = degrees * degreesToRadians;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // Turning by 90 degrees takes (0, 0, 1) to about (1, 0, 0).
    return {c * p.x + s * p.z, p.y, -s * p.x + c * p.z};
}

} // namespace

namespace PlaneGeometry {

Point3 localToWorld(const PlanePose& pose, const Point3& local)
{
    return PoseToWorld(pose)(local);
}

PoseToWorld::PoseToWorld(const PlanePose& pose) : at(pose)
{
    const float x = pose.rotX * degreesToRadians;
    const float y = pose.rotY * degreesToRadians;
    cosX = std::cos(x);
    sinX = std::sin(x);
    cosY = std::cos(y);
    sinY = std::sin(y);
}

Point3 PoseToWorld::operator()(const Point3& p) const
{
    // turned about x, then about y, as turnAboutX and turnAboutY do
    const Point3 q{p.x, cosX * p.y - sinX * p.z, sinX * p.y + cosX * p.z};
    const Point3 turned{cosY * q.x + sinY * q.z, q.y, -sinY * q.x + cosY * q.z};
    return {turned.x + at.x, turned.y + at.y, turned.z + at.z};
}

Point3 worldToLocal(const PlanePose& pose, const Point3& world)
{
    const Point3 moved{world.x - pose.x, world.y - pose.y, world.z - pose.z};
    return turnAboutX(turnAboutY(moved, -pose.rotY), -pose.rotX);
}

} // namespace PlaneGeometry
