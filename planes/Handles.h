#pragma once

#include "planes/PlaneGeometry.h"

#include <array>

// The five handles of a plane in plane units, and what dragging one does. The regions are fixed
// (all bounds exclusive); they do not follow the icon pictures.
namespace Handles {

enum Icon : int { Book = 0, Garage = 1, Drag = 2, Delete = 3, Zoom = 4 };

inline bool inLeftEdge(float u, float)
{
    return u < 0.02f;
}
inline bool inBottomEdge(float, float v)
{
    return v < 0.03f;
}
inline bool inCentre(float u, float v)
{
    return u > 0.4f && u < 0.6f && v > 0.4f && v < 0.6f;
}
inline bool inZoom(float u, float v)
{
    return u > 0.88f && u < 0.92f && v > 0.92f && v < 0.98f;
}
inline bool inDelete(float u, float v)
{
    return u > 0.94f && u < 0.98f && v > 0.92f && v < 0.98f;
}
inline bool onPlane(float u, float v)
{
    return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
}

// The icon states a plane shows while the mouse hovers at (u, v) with no drag under way;
// `placementOffered` says whether the turning and moving handles are offered. `current` are the
// states now: icons that are not offered keep theirs. (u, v) off the plane lights nothing.
std::array<int, 5> hoverStates(const std::array<int, 5>& current, float u, float v,
                               bool placementOffered);

// Applies one mouse step (dx, dy in view pixels) of a drag mode to a pose; returns true when the
// plane may have turned or changed depth, so the draw order needs a repair step.
bool applyDrag(PlanePose& pose, int dragMode, float dx, float dy);

} // namespace Handles
