#pragma once

#include "common/Point3.h"
#include "planes/PlaneGeometry.h"

#include <vector>

// Where the next plane is proposed: the first place, in rows from the top left at the default
// depth and then farther back, at which a plane turned as proposed covers no part of the view
// that a plane already there covers, seen from the camera at the origin looking down -z. So
// planes added one after another stand side by side and all of them can be seen.
namespace ProposedPlace {

// The first free place for a plane turned by `rotX`, `rotY` among `planes`; `fallback` when no
// place is free.
Point3 next(const std::vector<PlanePose>& planes, float rotX, float rotY, const Point3& fallback);

// Whether two planes' outlines overlap as the camera sees them (their boxes in view
// directions, with a small margin).
bool overlap(const PlanePose& a, const PlanePose& b);

} // namespace ProposedPlace
