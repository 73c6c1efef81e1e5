#pragma once

#include "common/SceneTypes.h"
#include "planes/PlaneGeometry.h"

#include <vector>

class PlaneScene;

// What input in the view changes of a scene whose planes stay the same: each plane's place in
// space, whether it is flat or heading there, its highlighted item; the draw order; the rows
// picked at once. Two moments of the same planes tell which of these a gesture changed.
struct SceneMoment
{
    struct Plane
    {
        int kind = 0;
        int index = 0;
        PlanePose pose;
        bool flat = false;
        int highlighted = -1;
    };
    std::vector<Plane> planes;
    std::vector<DrawOrderEntry> drawOrder;
    std::vector<int> picked;

    static SceneMoment of(const PlaneScene& scene);
    // The same planes, kind and index, in the same order.
    bool samePlanes(const SceneMoment& other) const;
    // The same highlights and picked rows.
    bool samePick(const SceneMoment& other) const;
};
