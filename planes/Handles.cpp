/*
 * Decides which icons light up under the mouse and how a drag step alters a plane's pose.
 * hoverStates first sets the offered icons to Shown, which clears an earlier highlight even when
 * the mouse has left the plane, and then lights those under the pointer. applyDrag changes the
 * pose in place, one step at a time.
 */
#include "planes/Handles.h"

#include "common/SceneTypes.h"

#include <algorithm>

namespace Handles {

std::array<int, 5> hoverStates(const std::array<int, 5>& current, float u, float v,
                               bool placementOffered)
{
    std::array<int, 5> states = current;
    if (placementOffered)
        states[Book] = states[Garage] = states[Drag] = IconState::Shown;
    states[Zoom] = states[Delete] = IconState::Shown;
    if (!onPlane(u, v))
        return states;
    // The edges come before the inner regions and exclude each other: at (0.01, 0.01) Book lights
    // and Garage does not.
    if (inLeftEdge(u, v) && placementOffered) {
        states[Book] = IconState::Lit;
    } else if (inBottomEdge(u, v) && placementOffered) {
        states[Garage] = IconState::Lit;
    } else {
        if (inCentre(u, v) && placementOffered)
            states[Drag] = IconState::Lit;
        if (inZoom(u, v))
            states[Zoom] = IconState::Lit;
        if (inDelete(u, v))
            states[Delete] = IconState::Lit;
    }
    return states;
}

bool applyDrag(PlanePose& pose, int dragMode, float dx, float dy)
{
    switch (dragMode) {
    case DragMode::TurnY:
        // Half a unit per pixel: from 80, a step of 40 pixels would give 100 and stops at 90.
        pose.rotY = std::clamp(pose.rotY + 0.5f * dx, -90.0f, 90.0f);
        return true;
    case DragMode::TurnX:
        pose.rotX = std::clamp(pose.rotX + 0.5f * dy, -90.0f, 90.0f);
        return true;
    case DragMode::MoveXY:
        // posZ / 670 is about the world size of one pixel at the plane's depth.
        pose.x = pose.x - (dx / 670.0f) * pose.z;
        pose.y = pose.y + (dy / 670.0f) * pose.z;
        // Only x and y have changed, so the order by depth still holds.
        return false;
    case DragMode::MoveZ:
        pose.z = pose.z + dy / 50.0f;
        return true;
    default:
        return false;
    }
}

} // namespace Handles
