#pragma once

#include "planes/PlaneGeometry.h"
#include "view/PlaneRequest.h"

#include <QColor>
#include <QString>
#include <vector>

class PlaneScene;
class planeBase;

// Everything it takes to build a plane of the scene again as it stands, and where it stood:
// what undo keeps of a plane that was removed, and redo of one that was added.
struct PlaneRecord
{
    // The kind, columns and style the plane was made of (its placement is `pose`); kind 0 for
    // no plane.
    PlaneRequest request;
    // Its place in space: where a flat or flying plane stands when it is back.
    PlanePose pose;
    bool flat = false;
    int highlighted = -1;
    // A plane's own colours (a pie's slices), for a kind that keeps them.
    std::vector<QColor> colours;
    // Its entry in its tab's plane list ("map: 2").
    QString entry;
    // Where it stood: in its kind's list, among the link records, in the draw order.
    int index = -1;
    int record = -1;
    int drawPosition = -1;

    // Plane `index` of `kind` in `scene`; kind 0 when there is none. The entry is left empty.
    static PlaneRecord of(const PlaneScene& scene, int kind, int index);
    // The plane's place in space, for a plane anywhere on its way.
    static PlanePose spatialPose(const planeBase& plane);
    // Whether the plane is flat or on its way there.
    static bool headingFlat(const planeBase& plane);
};
