#include "common/OpenGL.h"

#include "view/SceneBrush.h"

#include "links/RowPick.h"
#include "links/SceneLinks.h"
#include "planes/PlaneGeometry.h"
#include "planes/PlaneKinds.h"
#include "planes/planeBase.h"
#include "view/ScenePlanes.h"

#include <algorithm>
#include <cmath>

void SceneBrush::press(float x, float y)
{
    pressed = false;
    shown = false;
    for (const DrawOrderEntry& entry : planes.drawOrder) {
        planeBase* p = planes.plane(entry);
        float u = 0.0f;
        float v = 0.0f;
        if (p && p->locate(x, y, u, v)) {
            pressed = true;
            on = entry;
            pressedItem = p->itemAt(u, v);
            pressX = x;
            pressY = y;
            rectangle[0] = rectangle[2] = u;
            rectangle[1] = rectangle[3] = v;
            return;
        }
    }
}

void SceneBrush::drag(float x, float y)
{
    const planeBase* p = pressed ? planes.plane(on) : nullptr;
    if (!p)
        return;
    if (!shown && std::fabs(x - pressX) < dragDistance && std::fabs(y - pressY) < dragDistance)
        return;
    float u = 0.0f;
    float v = 0.0f;
    // A ray that misses the plane's surface (it turned edge-on) leaves the corner where it was.
    if (!p->surfaceAt(x, y, u, v))
        return;
    shown = true;
    rectangle[2] = std::clamp(u, 0.0f, 1.0f);
    rectangle[3] = std::clamp(v, 0.0f, 1.0f);
}

void SceneBrush::release()
{
    const bool wasShown = shown;
    const bool wasPressed = pressed;
    pressed = false;
    shown = false;
    planeBase* p = wasPressed ? planes.plane(on) : nullptr;
    const LinkRecord* record = p ? links.recordOf(p) : nullptr;
    if (!record)
        return;
    const auto version = links.pick.version();
    if (wasShown) {
        const std::vector<int> items =
            p->itemsIn(rectangle[0], rectangle[1], rectangle[2], rectangle[3]);
        takeOverHighlight();
        links.pick.add(RowPick::rowsOf(*record, items));
    } else if (pressedItem >= 0) {
        takeOverHighlight();
        links.pick.toggle(RowPick::rowsOf(*record, {pressedItem}));
    }
    if (links.pick.version() == version)
        return;
    links.pickChanged();
    applyToPlanes();
    // Shift+click on the one highlighted item takes it out like any picked item.
    if (links.pick.empty()) {
        for (planeBase* q : planes.allPlanes())
            q->clearHighlight();
    }
}

void SceneBrush::takeOverHighlight()
{
    if (!links.pick.empty())
        return;
    for (const planeBase* p : planes.allPlanes()) {
        const LinkRecord* record = links.recordOf(p);
        if (record && p->highlighted >= 0) {
            links.pick.add(RowPick::rowsOf(*record, {p->highlighted}));
            return;
        }
    }
}

bool SceneBrush::clear()
{
    pressed = false;
    shown = false;
    const bool changed = links.pick.clear();
    if (changed) {
        links.pickChanged();
        applyToPlanes();
    }
    return changed;
}

void SceneBrush::replace(std::vector<int> rows)
{
    links.pick.replace(std::move(rows));
    links.pickChanged();
    applyToPlanes();
}

void SceneBrush::toggle(const std::vector<int>& rows)
{
    pressed = false;
    shown = false;
    takeOverHighlight();
    if (!links.pick.toggle(rows))
        return;
    links.pickChanged();
    applyToPlanes();
    if (links.pick.empty()) {
        for (planeBase* q : planes.allPlanes())
            q->clearHighlight();
    }
}

void SceneBrush::applyToPlanes()
{
    for (planeBase* p : planes.allPlanes()) {
        const LinkRecord* record = links.recordOf(p);
        p->setPicked(record && !links.pick.empty() ? links.pick.itemsOn(*record)
                                                   : std::vector<int>{});
        // a kind that shows more of a pick than its lit items (a bin's picked share)
        const PlaneKindRow* row = PlaneKinds::find(p->kind);
        if (row && row->showPicked && record)
            row->showPicked(*p, *record, links.pick.rows());
        if (!links.pick.empty())
            p->clearHighlight();
    }
}

void SceneBrush::drawRectangle() const
{
    const planeBase* p = shown ? planes.plane(on) : nullptr;
    if (!p)
        return;
    const PlanePose pose = p->pose();
    const float us[4] = {rectangle[0], rectangle[2], rectangle[2], rectangle[0]};
    const float vs[4] = {rectangle[1], rectangle[1], rectangle[3], rectangle[3]};
    Point3 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] =
            PlaneGeometry::localToWorld(pose, PlaneGeometry::planeUnitsToLocal(us[i], vs[i]));

    // On the plane, over everything in front of it, so the whole rectangle shows.
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glColor4f(1.0f, 1.0f, 0.0f, 0.15f);
    glBegin(GL_QUADS);
    for (const Point3& c : corners)
        glVertex3f(c.x, c.y, c.z);
    glEnd();
    glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
    glLineWidth(1.5f);
    glBegin(GL_LINE_LOOP);
    for (const Point3& c : corners)
        glVertex3f(c.x, c.y, c.z);
    glEnd();
    glPopAttrib();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
