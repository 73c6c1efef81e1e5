#include "planes/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float degreesToRadians = 3.14159265358979323846f / 180.0f;

float halfFieldTangent()
{
    return std::tan(0.5f * Camera::fieldOfView * degreesToRadians);
}

// The camera's turn alone, without its position.
PlanePose turnOf(const PlanePose& pose)
{
    return {0.0f, 0.0f, 0.0f, pose.rotX, pose.rotY};
}

PlanePose between(const PlanePose& a, PlanePose b, float t)
{
    // the short way round
    b.rotY = a.rotY + std::remainder(b.rotY - a.rotY, 360.0f);
    const auto mix = [t](float p, float q) { return p + t * (q - p); };
    return {mix(a.x, b.x), mix(a.y, b.y), mix(a.z, b.z), mix(a.rotX, b.rotX), mix(a.rotY, b.rotY)};
}

} // namespace

PlanePose Camera::facing(const Point3& eyePosition) const
{
    const Point3 world = toWorld(eyePosition);
    return {world.x, world.y, world.z, pose.rotX, pose.rotY};
}

std::array<float, 16> Camera::viewMatrix() const
{
    // Columns: the images of the axes, then of the origin.
    const Point3 origin = toEye({0.0f, 0.0f, 0.0f});
    const Point3 axes[3] = {toEye({1.0f, 0.0f, 0.0f}), toEye({0.0f, 1.0f, 0.0f}),
                            toEye({0.0f, 0.0f, 1.0f})};
    std::array<float, 16> m{};
    for (int c = 0; c < 3; ++c) {
        m[static_cast<size_t>(c * 4 + 0)] = axes[c].x - origin.x;
        m[static_cast<size_t>(c * 4 + 1)] = axes[c].y - origin.y;
        m[static_cast<size_t>(c * 4 + 2)] = axes[c].z - origin.z;
    }
    m[12] = origin.x;
    m[13] = origin.y;
    m[14] = origin.z;
    m[15] = 1.0f;
    if (isOpening()) {
        // exactly the identity, so the opening view draws what it always drew
        m = {};
        m[0] = m[5] = m[10] = m[15] = 1.0f;
    }
    return m;
}

Point3 Camera::rayInEye(float x, float y, float width, float height)
{
    const float t = halfFieldTangent();
    const float aspect = width / (height > 0.0f ? height : 1.0f);
    return {t * aspect * (2.0f * x / width - 1.0f), t * (1.0f - 2.0f * y / height), -1.0f};
}

bool Camera::toView(const Point3& world, float width, float height, float& x, float& y) const
{
    const Point3 q = toEye(world);
    if (!(q.z < 0.0f))
        return false;
    const float t = halfFieldTangent();
    const float aspect = width / (height > 0.0f ? height : 1.0f);
    x = (q.x / (-q.z) / (t * aspect) + 1.0f) * 0.5f * width;
    y = (1.0f - q.y / (-q.z) / t) * 0.5f * height;
    return std::isfinite(x) && std::isfinite(y);
}

float Camera::pixelSize(float depth, float height)
{
    return 2.0f * halfFieldTangent() * depth / (height > 0.0f ? height : 1.0f);
}

void Camera::orbit(const Point3& pivot, float right, float up)
{
    const Point3 held = toEye(pivot);
    pose.rotY += right;
    pose.rotX = std::clamp(pose.rotX + up, -maxPitch, maxPitch);
    // Keep the yaw small so that it stays exact in a float, whatever the turns.
    pose.rotY = std::remainder(pose.rotY, 360.0f);
    const Point3 turned = PlaneGeometry::localToWorld(turnOf(pose), held);
    pose.x = pivot.x - turned.x;
    pose.y = pivot.y - turned.y;
    pose.z = pivot.z - turned.z;
}

void Camera::pan(float dx, float dy)
{
    const Point3 step = PlaneGeometry::localToWorld(turnOf(pose), {dx, dy, 0.0f});
    pose.x += step.x;
    pose.y += step.y;
    pose.z += step.z;
}

void Camera::moveToward(const Point3& target, float f)
{
    pose.x += f * (target.x - pose.x);
    pose.y += f * (target.y - pose.y);
    pose.z += f * (target.z - pose.z);
}

Camera Camera::framing(const std::vector<Point3>& points, float aspect, float margin) const
{
    if (points.empty())
        return *this;
    // In the camera's turned frame a point at (x, y, z) is seen from the eye at (ex, ey, ez)
    // at depth ez - z; it is inside the view when |x - ex| <= tx (ez - z), and so for y.
    const float room = std::max(0.05f, 1.0f - 2.0f * margin);
    const float ty = halfFieldTangent() * room;
    const float tx = ty * (aspect > 0.0f ? aspect : 1.0f);
    constexpr float lowest = -std::numeric_limits<float>::max();
    float ax = lowest;
    float bx = lowest;
    float ay = lowest;
    float by = lowest;
    float front = lowest;
    for (const Point3& p : points) {
        const Point3 q = PlaneGeometry::worldToLocal(turnOf(pose), p);
        ax = std::max(ax, q.x + tx * q.z);
        bx = std::max(bx, -q.x + tx * q.z);
        ay = std::max(ay, q.y + ty * q.z);
        by = std::max(by, -q.y + ty * q.z);
        front = std::max(front, q.z);
    }
    const Point3 eyeTurned{
        0.5f * (ax - bx), 0.5f * (ay - by),
        std::max({(ax + bx) / (2.0f * tx), (ay + by) / (2.0f * ty), front + nearLimit})};
    Camera framed = *this;
    const Point3 eyeWorld = PlaneGeometry::localToWorld(turnOf(pose), eyeTurned);
    framed.pose.x = eyeWorld.x;
    framed.pose.y = eyeWorld.y;
    framed.pose.z = eyeWorld.z;
    return framed;
}

float Camera::nearestDepth(const std::vector<Point3>& points) const
{
    float nearest = std::numeric_limits<float>::max();
    for (const Point3& p : points)
        nearest = std::min(nearest, -toEye(p).z);
    return nearest;
}

Camera Camera::limited(const Camera& from, const Camera& to, const std::vector<Point3>& points)
{
    if (points.empty())
        return to;
    // A point at the limit may stay there, within rounding; one nearer may come no nearer.
    const float before = from.nearestDepth(points);
    const float floor = before >= nearLimit - 1e-3f ? nearLimit - 1e-3f : before;
    const auto allowed = [&points, floor](const Camera& c) {
        return c.nearestDepth(points) >= floor;
    };
    if (allowed(to))
        return to;
    float good = 0.0f;
    float bad = 1.0f;
    for (int step = 0; step < 20; ++step) {
        const float mid = 0.5f * (good + bad);
        Camera c;
        c.pose = between(from.pose, to.pose, mid);
        (allowed(c) ? good : bad) = mid;
    }
    Camera c;
    c.pose = between(from.pose, to.pose, good);
    return c;
}
