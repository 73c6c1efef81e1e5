#include "app/SceneMoment.h"

#include "app/PlaneRecord.h"
#include "planes/PlaneKinds.h"
#include "planes/planeBase.h"
#include "view/PlaneScene.h"

SceneMoment SceneMoment::of(const PlaneScene& scene)
{
    SceneMoment m;
    for (const PlaneKindRow& row : PlaneKinds::all()) {
        for (int i = 0; const planeBase* p = scene.plane(row.kind, i); ++i)
            m.planes.push_back({row.kind, i, PlaneRecord::spatialPose(*p),
                                PlaneRecord::headingFlat(*p), p->highlighted});
    }
    m.drawOrder = scene.drawOrder;
    m.picked = scene.pick.rows();
    return m;
}

bool SceneMoment::samePlanes(const SceneMoment& other) const
{
    if (planes.size() != other.planes.size())
        return false;
    for (size_t i = 0; i < planes.size(); ++i) {
        if (planes[i].kind != other.planes[i].kind || planes[i].index != other.planes[i].index)
            return false;
    }
    return true;
}

bool SceneMoment::samePick(const SceneMoment& other) const
{
    if (picked != other.picked || planes.size() != other.planes.size())
        return false;
    for (size_t i = 0; i < planes.size(); ++i) {
        if (planes[i].highlighted != other.planes[i].highlighted)
            return false;
    }
    return true;
}
