#include "panel/PlaneTabs.h"

#include "common/SceneTypes.h"
#include "panel/BarTab.h"
#include "panel/GroupsTab.h"
#include "panel/HistogramTab.h"
#include "panel/MapTab.h"
#include "panel/PieTab.h"
#include "panel/ScatterTab.h"
#include "planes/PlaneKinds.h"

namespace {

template <class Tab> PlaneTab* make(const Point3& proposal)
{
    return new Tab(proposal);
}

struct TabOfKind
{
    int kind;
    PlaneTab* (*create)(const Point3& proposal);
};

const TabOfKind tabs[] = {
    {PlaneKind::Map, &make<MapTab>},
    {PlaneKind::Bar, &make<BarTab>},
    {PlaneKind::Pie, &make<PieTab>},
    {PlaneKind::Scatter, &make<ScatterTab>},
    {PlaneKind::Histogram, &make<HistogramTab>},
    {PlaneKind::Groups, &make<GroupsTab>},
};

} // namespace

namespace PlaneTabs {

PlaneTab* create(int kind, const Point3& proposal)
{
    for (const TabOfKind& tab : tabs) {
        if (tab.kind == kind)
            return tab.create(proposal);
    }
    return nullptr;
}

std::vector<PlaneTab*> createAll(const Point3& proposal)
{
    std::vector<PlaneTab*> made;
    for (const PlaneKindRow& row : PlaneKinds::all()) {
        if (PlaneTab* tab = create(row.kind, proposal))
            made.push_back(tab);
    }
    return made;
}

} // namespace PlaneTabs
