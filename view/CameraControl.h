#pragma once

#include "common/Point3.h"
#include "planes/Camera.h"

#include <vector>

class PlaneScene;

// The moves of the scene camera as the mouse, the wheel and the keys ask for them: orbit about
// the scene's centre, zoom toward a point, pan, fit all and back to the opening view. Every
// move is cut where a plane standing in space would come nearer than the camera's near limit,
// so no plane is cut by the near plane or lost behind the eye. The flat plane, which follows the
// camera, does not count.
//
// Zooming toward the point under the mouse finds it on the plane there, which reads the depth
// buffer: the view's context must be current.
class CameraControl
{
public:
    Camera camera;
    // What "reset" goes back to: the opening camera, or the one a view file opened with.
    Camera opening;

    // Degrees per pixel of an orbit drag, and what one wheel notch or key press does.
    static constexpr float degreesPerPixel = 0.4f;
    static constexpr float keyDegrees = 5.0f;
    static constexpr float keyPixels = 40.0f;
    static constexpr float zoomStep = 0.15f;
    // The free border fit all leaves on each side, as a fraction of the view.
    static constexpr float fitMargin = 0.04f;

    // Each returns whether the camera changed. Pixel amounts are view pixels; `width` and
    // `height` the view's size in logical pixels.
    bool orbit(const PlaneScene& scene, float dx, float dy);
    bool pan(const PlaneScene& scene, float dx, float dy, float height);
    // `steps` wheel notches toward the point under (x, y) (negative: away from it).
    bool zoom(PlaneScene& scene, float x, float y, float steps, float width, float height);
    bool fitAll(const PlaneScene& scene, float aspect);
    bool reset();
    // Sets the camera as a view file names it, and makes it the one reset goes back to.
    void open(const Camera& c);

    // The corners of every plane standing in space (not flat, not flying).
    static std::vector<Point3> standingCorners(const PlaneScene& scene);
    // The centre of the box around those corners; a point ahead of the eye without planes.
    Point3 sceneCentre(const PlaneScene& scene) const;

private:
    bool moveTo(const PlaneScene& scene, const Camera& wanted);
};
