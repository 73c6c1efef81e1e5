#pragma once

#include "common/Point3.h"
#include "planes/PlaneGeometry.h"

#include <array>
#include <vector>

// The scene camera, free of OpenGL: where the eye stands in the world and how it is turned.
// It is placed as a plane is (PlaneGeometry): a point in eye space is turned by rotX about x,
// then by rotY about y, then moved by the eye's position to give the world point. The camera
// never rolls, so a plane facing it is a plane pose too (facing).
//
// The opening camera is the identity: eye at the origin looking down negative z, so world space
// is eye space, as the planes' own poses and the flat view were laid out for.
//
// The view's perspective is fixed: 60 degrees vertical field, near plane 1, far plane 1000.
class Camera
{
public:
    static constexpr float fieldOfView = 60.0f;
    static constexpr float nearPlane = 1.0f;
    static constexpr float farPlane = 1000.0f;
    // No corner of a plane comes nearer to the eye than this along the view direction, so a
    // plane is never cut by the near plane nor lost behind the eye.
    static constexpr float nearLimit = 1.25f;
    // Pitch stays inside this, so the view never turns over the top.
    static constexpr float maxPitch = 85.0f;

    // x, y, z: the eye; rotX: pitch (up positive), rotY: yaw (left positive), in degrees.
    PlanePose pose;

    bool isOpening() const { return pose == PlanePose{}; }
    friend bool operator==(const Camera& a, const Camera& b) { return a.pose == b.pose; }
    friend bool operator!=(const Camera& a, const Camera& b) { return !(a == b); }

    Point3 toEye(const Point3& world) const { return PlaneGeometry::worldToLocal(pose, world); }
    Point3 toWorld(const Point3& eye) const { return PlaneGeometry::localToWorld(pose, eye); }
    Point3 eye() const { return {pose.x, pose.y, pose.z}; }
    // The world pose of a plane that stands at `eyePosition` in eye space facing the eye.
    PlanePose facing(const Point3& eyePosition) const;
    // World to eye as an OpenGL matrix, column-major; the identity for the opening camera.
    std::array<float, 16> viewMatrix() const;

    // The direction, in eye space, of the ray through view pixel (x, y) of a view `width` by
    // `height` (logical pixels from the top-left corner); its z is -1.
    static Point3 rayInEye(float x, float y, float width, float height);
    // Where a world point lands in the view, in logical pixels; false at or behind the eye.
    bool toView(const Point3& world, float width, float height, float& x, float& y) const;
    // World size of one view pixel at eye depth `depth` (> 0) in a view `height` pixels high.
    static float pixelSize(float depth, float height);

    // Turns the view about `pivot` (a world point) by `right` degrees of yaw and `up` of pitch;
    // the pivot stays where it is in the view. Pitch is held inside maxPitch.
    void orbit(const Point3& pivot, float right, float up);
    // Moves the eye across the view: `dx`, `dy` in eye units, right and up.
    void pan(float dx, float dy);
    // Moves the eye the fraction `f` of the way toward the world point `target` (negative:
    // away from it); a point under the cursor stays under it.
    void moveToward(const Point3& target, float f);

    // The camera of the same turn that frames every point of `points` in a view of aspect
    // `aspect` (width / height), leaving `margin` (a fraction of the view) free on each side and
    // every point at least nearLimit in front. Without points, the camera as it is.
    Camera framing(const std::vector<Point3>& points, float aspect, float margin) const;

    // The least depth in front of the eye of any of `points` (negative: behind it).
    float nearestDepth(const std::vector<Point3>& points) const;
    // Of the way from `from` toward `to`, the camera as far along as it goes while no point of
    // `points` comes nearer than nearLimit (or, for points already nearer, any nearer than they
    // were). `to` itself when that holds there.
    static Camera limited(const Camera& from, const Camera& to, const std::vector<Point3>& points);
};
