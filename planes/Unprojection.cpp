#include "planes/Unprojection.h"

#include <cmath>

namespace Unprojection {

Point3 toEye(float x, float y, float depth, float width, float height, const float projection[16])
{
    // Element p_rc (row r, column c) of a column-major matrix is m[c * 4 + r].
    const float p00 = projection[0];
    const float p11 = projection[5];
    const float p22 = projection[10];
    const float p23 = projection[14];
    const float p32 = projection[11];

    const float nx = 2.0f * x / width - 1.0f;
    const float ny = 1.0f - 2.0f * y / height;
    const float nz = 2.0f * depth - 1.0f;
    const float w = nz / p23 - p22 / (p32 * p23);
    return {nx / (p00 * w), ny / (p11 * w), 1.0f / (p32 * w)};
}

bool onPlane(float x, float y, float width, float height, const float projection[16],
             const PlanePose& pose, float& u, float& v)
{
    return onPlane(x, y, width, height, projection, Camera(), pose, u, v);
}

bool onPlane(float x, float y, float width, float height, const float projection[16],
             const Camera& camera, const PlanePose& pose, float& u, float& v)
{
    // The ray runs from the eye; any depth gives a second point of it.
    const Point3 eye = PlaneGeometry::worldToLocal(pose, camera.eye());
    const Point3 along = PlaneGeometry::worldToLocal(
        pose, camera.toWorld(toEye(x, y, 0.5f, width, height, projection)));
    const float dz = along.z - eye.z;
    if (!(dz != 0.0f))
        return false;
    const float t = -eye.z / dz;
    if (!(t > 0.0f) || !std::isfinite(t))
        return false;
    const Point3 hit{eye.x + t * (along.x - eye.x), eye.y + t * (along.y - eye.y), 0.0f};
    const Point3 units = PlaneGeometry::localToPlaneUnits(hit);
    u = units.x;
    v = units.y;
    return true;
}

} // namespace Unprojection
