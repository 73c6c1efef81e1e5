#include "view/CameraControl.h"

#include "common/SceneTypes.h"
#include "planes/planeBase.h"
#include "view/PlaneScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::vector<Point3> CameraControl::standingCorners(const PlaneScene& scene)
{
    std::vector<Point3> corners;
    for (const planeBase* p : scene.allPlanes()) {
        if (p->displayMode != DisplayMode::Spatial || p->goingTo2D || p->goingTo3D)
            continue;
        const std::vector<Point3> four = planeBase::corners(p->pose());
        corners.insert(corners.end(), four.begin(), four.end());
    }
    return corners;
}

Point3 CameraControl::sceneCentre(const PlaneScene& scene) const
{
    const std::vector<Point3> corners = standingCorners(scene);
    if (corners.empty())
        return camera.toWorld({0.0f, 0.0f, -10.0f});
    constexpr float big = std::numeric_limits<float>::max();
    Point3 low{big, big, big};
    Point3 high{-big, -big, -big};
    for (const Point3& c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z)};
    }
    return {0.5f * (low.x + high.x), 0.5f * (low.y + high.y), 0.5f * (low.z + high.z)};
}

bool CameraControl::moveTo(const PlaneScene& scene, const Camera& wanted)
{
    const Camera reached = Camera::limited(camera, wanted, standingCorners(scene));
    if (reached == camera)
        return false;
    camera = reached;
    return true;
}

bool CameraControl::orbit(const PlaneScene& scene, float dx, float dy)
{
    // The scene turns with the mouse: right turns it to the right, down tips its top toward
    // the eye.
    Camera wanted = camera;
    wanted.orbit(sceneCentre(scene), -degreesPerPixel * dx, -degreesPerPixel * dy);
    return moveTo(scene, wanted);
}

bool CameraControl::pan(const PlaneScene& scene, float dx, float dy, float height)
{
    // The scene's centre follows the mouse.
    const float depth = std::max(Camera::nearPlane, -camera.toEye(sceneCentre(scene)).z);
    const float size = Camera::pixelSize(depth, height);
    Camera wanted = camera;
    wanted.pan(-dx * size, dy * size);
    return moveTo(scene, wanted);
}

bool CameraControl::zoom(PlaneScene& scene, float x, float y, float steps, float width,
                         float height)
{
    // The point under the mouse: on the plane there, else as deep as the scene's centre.
    Point3 target;
    bool found = false;
    const SceneItem under = scene.itemUnder(x, y);
    if (const planeBase* p = under.kind != 0 ? scene.plane(under.kind, under.index) : nullptr) {
        float u = 0.0f;
        float v = 0.0f;
        if (p->surfaceAt(x, y, u, v)) {
            target = PlaneGeometry::localToWorld(p->pose(), PlaneGeometry::planeUnitsToLocal(u, v));
            found = true;
        }
    }
    if (!found) {
        const float depth = std::max(2.0f * Camera::nearLimit, -camera.toEye(sceneCentre(scene)).z);
        const Point3 ray = Camera::rayInEye(x, y, width, height);
        target = camera.toWorld({ray.x * depth, ray.y * depth, -depth});
    }
    Camera wanted = camera;
    wanted.moveToward(target, 1.0f - std::pow(1.0f - zoomStep, steps));
    return moveTo(scene, wanted);
}

bool CameraControl::fitAll(const PlaneScene& scene, float aspect)
{
    const std::vector<Point3> corners = standingCorners(scene);
    if (corners.empty())
        return false;
    const Camera framed = camera.framing(corners, aspect, fitMargin);
    if (framed == camera)
        return false;
    camera = framed;
    return true;
}

bool CameraControl::reset()
{
    if (camera == opening)
        return false;
    camera = opening;
    return true;
}

void CameraControl::open(const Camera& c)
{
    camera = c;
    opening = c;
}
