#include "panel/MapTab.h"

#include "common/SceneTypes.h"

MapTab::MapTab(const Point3& proposal, QWidget* parent) : PlaneTab(PlaneKind::Map, parent)
{
    createCommonWidgets();
    build(proposal);
}
