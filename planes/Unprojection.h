#pragma once

#include "common/Point3.h"
#include "planes/Camera.h"
#include "planes/PlaneGeometry.h"

// Turning a window pixel and its depth value back into a point in eye space; the camera takes
// it on to world space.
namespace Unprojection {

// x, y in view pixels from the top-left corner; depth as read from the depth buffer (0..1);
// projection the OpenGL matrix, column-major. Exact for a perspective matrix whose non-zero
// elements are p00, p11, p22, p23 and p32, as gluPerspective makes.
Point3 toEye(float x, float y, float depth, float width, float height, const float projection[16]);

// Where the view ray through pixel (x, y) meets the surface of the plane at `pose`, extended
// past its edges, in plane units (u, v). False when the ray runs along the surface or meets it
// behind the eye. Needs no depth buffer, so it maps a point beside the plane too.
bool onPlane(float x, float y, float width, float height, const float projection[16],
             const Camera& camera, const PlanePose& pose, float& u, float& v);
// The same seen through the opening camera.
bool onPlane(float x, float y, float width, float height, const float projection[16],
             const PlanePose& pose, float& u, float& v);

} // namespace Unprojection
