#pragma once

#include "planes/PlaneGeometry.h"

// One step of a plane's flight between its place in space and the flat view. Each step closes
// the fraction dt * speed of the remaining way, for the pose and the opacity alike.
namespace PoseAnimation {

// Moves `pose` and `alpha` toward `target` and `targetAlpha`. Returns true when the flight is
// over: some value passed its target (seen from `start`), or all five values are within 0.1 of
// theirs. Then `pose` is exactly `target` and `alpha` exactly `targetAlpha`.
bool step(PlanePose& pose, float& alpha, const PlanePose& start, const PlanePose& target,
          float targetAlpha, float dt, float speed);

} // namespace PoseAnimation
