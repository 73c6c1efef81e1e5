#include "common/OpenGL.h"

#include "view/SceneBrush.h"

#include "links/BrushBins.h"
#include "links/RowPick.h"
#include "links/SceneLinks.h"
#include "planes/PlaneGeometry.h"
#include "planes/planeBase.h"
#include "view/ScenePlanes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

SceneBrush::SceneBrush(ScenePlanes& of, SceneLinks& linksOf) : planes(of), links(linksOf) {}

SceneBrush::~SceneBrush() = default;

void SceneBrush::press(float x, float y)
{
    bins.reset();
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
    if (!bins)
        makeBins();
    showLive();
}

void SceneBrush::makeBins()
{
    counted.clear();
    const planeBase* p = planes.plane(on);
    const LinkRecord* record = p ? links.recordOf(p) : nullptr;
    if (!record) {
        bins.reset();
        return;
    }
    // A plane that picks by more than its anchors (bars reaching into the box) is asked itself.
    bins = std::make_unique<BrushBins>(*record,
                                       p->itemsInByAnchor() ? p->anchors() : std::vector<Point3>{});
    binsByAnchor = p->itemsInByAnchor();
    for (const planeBase* q : planes.allPlanes()) {
        const LinkRecord* r = links.recordOf(q);
        const bool perRow = r && r->smallItems.empty() && r->items.empty();
        counted.emplace_back(q, r && !perRow ? bins->addCounts(*r, q->itemCount()) : -1);
    }
}

void SceneBrush::showLive()
{
    if (!bins)
        return;
    const float* box = rectangle;
    const planeBase* brushed = planes.plane(on);
    const LinkRecord* brushedRecord = brushed ? links.recordOf(brushed) : nullptr;
    if (!brushedRecord)
        return;
    std::vector<int> rows =
        binsByAnchor
            ? bins->rowsIn(box[0], box[1], box[2], box[3])
            : RowPick::rowsOf(*brushedRecord, brushed->itemsIn(box[0], box[1], box[2], box[3]));
    // what release adds to; counts by bins stand for the rows of the bins alone
    const bool adding = !links.pick.empty() || !binsByAnchor;
    if (adding) {
        std::vector<int> both;
        both.reserve(rows.size() + links.pick.rows().size());
        std::set_union(rows.begin(), rows.end(), links.pick.rows().begin(), links.pick.rows().end(),
                       std::back_inserter(both));
        rows.swap(both);
    }
    RowPick live;
    live.replace(std::move(rows));
    const std::vector<planeBase*> all = planes.allPlanes();
    for (std::size_t i = 0; i < all.size(); ++i) {
        planeBase* q = all[i];
        const LinkRecord* record = links.recordOf(q);
        if (!record)
            continue;
        const int c = i < counted.size() && counted[i].first == q ? counted[i].second : -1;
        if (c >= 0 && !adding) {
            // a plane of few items: which of them hold a row inside, from the bins' sums
            const std::vector<int> perItem = bins->countsIn(c, box[0], box[1], box[2], box[3]);
            std::vector<int> items;
            for (std::size_t item = 0; item < perItem.size(); ++item)
                if (perItem[item] > 0)
                    items.push_back(static_cast<int>(item));
            q->setPicked(std::move(items));
        } else {
            q->setPicked(live.empty() ? std::vector<int>{} : live.itemsOn(*record));
        }
    }
}

void SceneBrush::release()
{
    const bool wasShown = shown;
    const bool wasPressed = pressed;
    pressed = false;
    shown = false;
    bins.reset();
    // the lit rows of the rectangle give way to the pick it makes
    if (wasShown)
        applyToPlanes();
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
    const bool wasShown = shown;
    pressed = false;
    shown = false;
    bins.reset();
    if (wasShown)
        applyToPlanes();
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
        // applyToPlanes clears highlights only while the pick holds rows, so an emptied pick needs
        // this loop.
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
    p->loadViewMatrix();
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
