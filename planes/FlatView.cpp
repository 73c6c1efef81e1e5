#include "planes/FlatView.h"

#include "planes/Camera.h"

#include <algorithm>
#include <cmath>

namespace FlatView {

Point3 eyePosition(float aspect)
{
    const float t = std::tan(0.5f * Camera::fieldOfView * 3.14159265358979323846f / 180.0f);
    const float room = 1.0f - 2.0f * margin;
    const float wide = aspect > 0.0f ? aspect : 1.0f;
    // half the plane's height (1.5) and half its width (2) inside the room the view leaves
    const float depth = std::max(1.5f / (t * room), 2.0f / (t * wide * room));
    return {2.0f, 1.5f, -depth};
}

} // namespace FlatView
