#include "app/PlaneRecord.h"

#include "common/SceneTypes.h"
#include "planes/PlaneKinds.h"
#include "planes/planeBase.h"
#include "view/PlaneScene.h"

#include <algorithm>

PlanePose PlaneRecord::spatialPose(const planeBase& p)
{
    const bool away = p.displayMode == DisplayMode::Flat || p.goingTo2D || p.goingTo3D;
    return away ? p.pose3D : p.pose();
}

bool PlaneRecord::headingFlat(const planeBase& p)
{
    return p.goingTo2D || (p.displayMode == DisplayMode::Flat && !p.goingTo3D);
}

PlaneRecord PlaneRecord::of(const PlaneScene& scene, int kind, int index)
{
    PlaneRecord r;
    const planeBase* p = scene.plane(kind, index);
    const PlaneKindRow* row = PlaneKinds::find(kind);
    if (!p || !row)
        return r;
    r.request.kind = kind;
    if (!row->fixedColumns.empty())
        r.request.columns = row->fixedColumns;
    else if (row->savedColumns)
        r.request.columns = row->savedColumns(*p);
    r.request.style = p->style;
    r.pose = spatialPose(*p);
    r.flat = headingFlat(*p);
    r.highlighted = p->highlighted;
    if (row->colours)
        r.colours = row->colours(*p);
    r.index = index;
    const auto& records = scene.linkRecords;
    r.record =
        static_cast<int>(std::find_if(records.begin(), records.end(),
                                      [p](const LinkRecord& record) { return record.plane == p; }) -
                         records.begin());
    const DrawOrderEntry entry{index, kind};
    r.drawPosition = static_cast<int>(
        std::find(scene.drawOrder.begin(), scene.drawOrder.end(), entry) - scene.drawOrder.begin());
    return r;
}
