/*
 * Eases a plane's five pose values and its opacity toward a target by one time step, then ends the
 * flight by snapping them to the target once a value has overshot or all five are near.
 */
#include "planes/PoseAnimation.h"

#include <array>
#include <cmath>

namespace {

std::array<float*, 5> values(PlanePose& p)
{
    return {&p.x, &p.y, &p.z, &p.rotX, &p.rotY};
}

std::array<float, 5> values(const PlanePose& p)
{
    return {p.x, p.y, p.z, p.rotX, p.rotY};
}

} // namespace

namespace PoseAnimation {

bool step(PlanePose& pose, float& alpha, const PlanePose& start, const PlanePose& target,
          float targetAlpha, float dt, float speed)
{
    const std::array<float*, 5> current = values(pose);
    const std::array<float, 5> from = values(start);
    const std::array<float, 5> to = values(target);

    for (size_t i = 0; i < 5; ++i)
        *current[i] = *current[i] + dt * (to[i] - *current[i]) * speed;
    alpha = alpha + dt * (targetAlpha - alpha) * speed;

    bool passed = false;
    bool allClose = true;
    for (size_t i = 0; i < 5; ++i) {
        const float p = *current[i];
        const float t = to[i];
        const float s = from[i];
        // A step with dt * speed above 1 overshoots: from 0 toward 10 at 1.5, p becomes 15 and the
        // flight ends here. A value that starts at its target cannot count as passed.
        if ((t - s > 0.0f && p > t) || (t - s < 0.0f && p < t))
            passed = true;
        if (!(std::fabs(t - p) < 0.1f))
            allClose = false;
    }
    if (!passed && !allClose)
        return false;
    pose = target;
    alpha = targetAlpha;
    return true;
}

} // namespace PoseAnimation
