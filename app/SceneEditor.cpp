#include "app/SceneEditor.h"

#include "app/SceneMoment.h"
#include "app/Window.h"
#include "planes/PlaneKinds.h"
#include "planes/planeBase.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QComboBox>
#include <algorithm>
#include <cmath>

void SceneEditor::insertPlane(const PlaneRecord& r)
{
    GLWidget* view = window.glWidget;
    PlaneScene* scene = view->scene;
    const int kind = r.request.kind;
    PlaneTab* tab = window.tabOf(kind);
    if (!scene || !tab)
        return;
    PlaneRequest request = r.request;
    request.posX = static_cast<int>(std::lround(r.pose.x));
    request.posY = static_cast<int>(std::lround(r.pose.y));
    request.posZ = static_cast<int>(std::lround(r.pose.z));
    request.rotX = static_cast<int>(std::lround(r.pose.rotX));
    request.rotY = static_cast<int>(std::lround(r.pose.rotY));
    view->addPlane(request);
    const int last = scene->count(kind) - 1;
    planeBase* p = scene->plane(kind, last);
    if (!p)
        return;
    p->setPose(r.pose);
    const PlaneKindRow* row = PlaneKinds::find(kind);
    if (row && row->setColours && !r.colours.empty())
        row->setColours(*p, r.colours);
    p->highlighted = r.highlighted;
    p->needsRedraw = true;
    const int index = std::clamp(r.index, 0, last);
    scene->reinstate(kind, index, r.record, r.drawPosition);

    tab->planeBox->insertItem(index, r.entry);
    tab->planeBox->setCurrentIndex(index);
    if (window.flatKind == kind && window.flatIndex >= index)
        ++window.flatIndex;
    if (r.flat && window.panelUnlocked) {
        view->animateToFlat(kind, index);
        window.lockPanel(kind, index);
    }
    view->requestFrame();
}

PlaneRecord SceneEditor::removePlane(int kind, int index)
{
    PlaneTab* tab = window.tabOf(kind);
    if (!window.glWidget->scene || !tab)
        return {};
    PlaneRecord r = PlaneRecord::of(*window.glWidget->scene, kind, index);
    if (r.request.kind == 0)
        return r;
    r.entry = tab->planeBox->itemText(index);
    window.removeFromTab(tab, index);
    return r;
}

void SceneEditor::restyle(int kind, int index, const PlaneStyle& style)
{
    PlaneRecord r = removePlane(kind, index);
    if (r.request.kind == 0)
        return;
    r.request.style = style;
    insertPlane(r);
}

void SceneEditor::place(int kind, int index, const PlanePose& pose,
                        const std::vector<DrawOrderEntry>& drawOrder)
{
    PlaneScene* scene = window.glWidget->scene;
    planeBase* p = scene ? scene->plane(kind, index) : nullptr;
    if (!p)
        return;
    // A plane away from its place goes back to it when it returns.
    if (p->displayMode == DisplayMode::Flat || p->goingTo2D || p->goingTo3D)
        p->pose3D = pose;
    else
        p->setPose(pose);
    if (drawOrder.size() == scene->drawOrder.size())
        scene->drawOrder = drawOrder;
    window.glWidget->requestFrame();
}

void SceneEditor::fly(int kind, int index, bool flat)
{
    GLWidget* view = window.glWidget;
    if (!view->scene || !view->scene->plane(kind, index))
        return;
    if (flat) {
        view->animateToFlat(kind, index);
        window.lockPanel(kind, index);
    } else {
        view->animateToSpatial(kind, index);
        window.unlockPanel(kind);
    }
}

void SceneEditor::setPick(const SceneMoment& moment)
{
    GLWidget* view = window.glWidget;
    PlaneScene* scene = view->scene;
    if (!scene)
        return;
    // the rows first: a pick takes the single highlights away
    if (moment.picked != scene->pick.rows())
        view->setPick(moment.picked);
    for (const SceneMoment::Plane& saved : moment.planes) {
        planeBase* p = scene->plane(saved.kind, saved.index);
        if (p && p->highlighted != saved.highlighted) {
            p->highlighted = saved.highlighted;
            p->needsRedraw = true;
        }
    }
    view->requestFrame();
}

void SceneEditor::setBundle(int column)
{
    if (!window.loadTab->chooseBundle(column))
        window.glWidget->setBundle(column);
}

void SceneEditor::propose(const Point3& proposal)
{
    window.nextPlanePos = proposal;
    window.showProposal();
}
