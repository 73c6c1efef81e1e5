#pragma once

#include "common/Point3.h"

// Where the plane shown flat stands in front of the eye: centred, facing it, and far enough
// that the whole 4 x 3 plane fits the view with a margin whatever the view's shape.
namespace FlatView {

// The free border on each side, as a fraction of the view's height or width.
constexpr float margin = 0.04f;

// The eye-space position of the flat plane's local origin (its top-right corner) in a view of
// aspect `aspect` (width / height).
Point3 eyePosition(float aspect);

} // namespace FlatView
