#include "common/OpenGL.h"

#include "view/PlaneScene.h"

#include "data/DataTable.h"
#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "planes/planePie.h"
#include "view/GLWidget.h"

#include <algorithm>

PlaneScene::PlaneScene() = default;

PlaneScene::~PlaneScene()
{
    for (planeMap* p : mapPlanes)
        delete p;
    for (planeBar* p : barPlanes)
        delete p;
    for (planePie* p : piePlanes)
        delete p;
}

planeBase* PlaneScene::plane(int kind, int index) const
{
    if (index < 0)
        return nullptr;
    const auto i = static_cast<size_t>(index);
    switch (kind) {
    case PlaneKind::Map:
        return i < mapPlanes.size() ? mapPlanes[i] : nullptr;
    case PlaneKind::Bar:
        return i < barPlanes.size() ? barPlanes[i] : nullptr;
    case PlaneKind::Pie:
        return i < piePlanes.size() ? piePlanes[i] : nullptr;
    default:
        return nullptr;
    }
}

int PlaneScene::planeCount() const
{
    return static_cast<int>(mapPlanes.size() + barPlanes.size() + piePlanes.size());
}

std::vector<planeBase*> PlaneScene::allPlanes() const
{
    std::vector<planeBase*> planes;
    planes.reserve(static_cast<size_t>(planeCount()));
    planes.insert(planes.end(), mapPlanes.begin(), mapPlanes.end());
    planes.insert(planes.end(), barPlanes.begin(), barPlanes.end());
    planes.insert(planes.end(), piePlanes.begin(), piePlanes.end());
    return planes;
}

void PlaneScene::addPlane(int kind, const std::shared_ptr<const DataTable>& table,
                          std::vector<int> columns, int posX, int posY, int posZ, int rotX,
                          int rotY)
{
    planeBase* created = nullptr;
    switch (kind) {
    case PlaneKind::Map:
        created = new planeMap;
        break;
    case PlaneKind::Bar:
        created = new planeBar;
        break;
    case PlaneKind::Pie:
        created = new planePie;
        break;
    default:
        return;
    }
    adoptPlane(created, kind, table, std::move(columns), posX, posY, posZ, rotX, rotY);
}

void PlaneScene::adoptPlane(planeBase* created, int kind,
                            const std::shared_ptr<const DataTable>& table, std::vector<int> columns,
                            int posX, int posY, int posZ, int rotX, int rotY)
{
    created->attachData(columns, table, view);
    created->setPosition(static_cast<float>(posX), static_cast<float>(posY),
                         static_cast<float>(posZ));
    created->setRotation(static_cast<float>(rotX), static_cast<float>(rotY));
    created->kind = kind;
    created->scene = this;

    switch (kind) {
    case PlaneKind::Map:
        mapPlanes.push_back(static_cast<planeMap*>(created));
        break;
    case PlaneKind::Bar:
        barPlanes.push_back(static_cast<planeBar*>(created));
        break;
    case PlaneKind::Pie:
        piePlanes.push_back(static_cast<planePie*>(created));
        break;
    default:
        delete created;
        return;
    }

    // A pie links by all its columns; maps and bar charts by row, the column is not used.
    std::vector<int> linkColumns;
    if (kind == PlaneKind::Pie)
        linkColumns = columns;
    else if (!columns.empty())
        linkColumns.push_back(columns.front());
    addLinkRecord(created, kind == PlaneKind::Pie, table.get(), linkColumns);
    ++planeSet;
    insertIntoDrawOrder(kind);
    changed();
}

void PlaneScene::removePlane(int kind, int index)
{
    planeBase* doomed = plane(kind, index);
    if (!doomed)
        return;
    removeLinkRecord(doomed);
    ++planeSet;
    const auto at = static_cast<std::ptrdiff_t>(index);
    switch (kind) {
    case PlaneKind::Map:
        mapPlanes.erase(mapPlanes.begin() + at);
        break;
    case PlaneKind::Bar:
        barPlanes.erase(barPlanes.begin() + at);
        break;
    case PlaneKind::Pie:
        piePlanes.erase(piePlanes.begin() + at);
        break;
    }
    removeFromDrawOrder(kind, index);
    // Keep the record of a moving plane right: a later plane of its kind moves down, and the
    // moving plane itself leaves the scene at rest in space.
    if (kind == animatingKind && sceneState == DisplayMode::Animating) {
        if (index == animatingIndex)
            sceneState = DisplayMode::Spatial;
        else if (index < animatingIndex)
            --animatingIndex;
    }
    delete doomed;
    changed();
}

void PlaneScene::animateToFlat(int kind, int index)
{
    if (planeBase* p = plane(kind, index))
        p->animateTo2D();
    changed();
}

void PlaneScene::animateToSpatial(int kind, int index)
{
    if (planeBase* p = plane(kind, index))
        p->animateTo3D();
    changed();
}

void PlaneScene::insertIntoDrawOrder(int kind)
{
    if (drawOrder.empty()) {
        drawOrder.push_back({0, kind});
        return;
    }
    int count = 0;
    switch (kind) {
    case PlaneKind::Map:
        count = static_cast<int>(mapPlanes.size());
        break;
    case PlaneKind::Bar:
        count = static_cast<int>(barPlanes.size());
        break;
    case PlaneKind::Pie:
        count = static_cast<int>(piePlanes.size());
        break;
    }
    const DrawOrderEntry added{count - 1, kind};
    const planeBase* addedPlane = plane(added);
    const float depth = addedPlane ? addedPlane->centerDepth() : 0.0f;
    for (auto it = drawOrder.begin(); it != drawOrder.end(); ++it) {
        if (*it == added)
            continue;
        const planeBase* other = plane(*it);
        if (other && other->centerDepth() > depth) {
            drawOrder.insert(it, added);
            return;
        }
    }
    drawOrder.push_back(added);
}

void PlaneScene::removeFromDrawOrder(int kind, int index)
{
    const DrawOrderEntry removed{index, kind};
    const auto found = std::find(drawOrder.begin(), drawOrder.end(), removed);
    if (found != drawOrder.end())
        drawOrder.erase(found);
    for (DrawOrderEntry& entry : drawOrder) {
        if (entry.kind == kind && entry.index > index)
            --entry.index;
    }
}

void PlaneScene::sortDrawOrderStep()
{
    auto depthOf = [this](const DrawOrderEntry& e) {
        const planeBase* p = plane(e);
        return p ? p->centerDepth() : 0.0f;
    };
    for (size_t a = 0; a + 1 < drawOrder.size(); ++a) {
        const float za = depthOf(drawOrder[a]);
        const float zb = depthOf(drawOrder[a + 1]);
        if (!(zb < za))
            continue;
        const DrawOrderEntry taken = drawOrder[a + 1];
        drawOrder.erase(drawOrder.begin() + static_cast<std::ptrdiff_t>(a + 1));
        size_t i = 0;
        while (i < drawOrder.size() && !(depthOf(drawOrder[i]) > zb))
            ++i;
        drawOrder.insert(drawOrder.begin() + static_cast<std::ptrdiff_t>(i), taken);
        return;
    }
}

namespace {

// Where a plane that started to move is going: its own flight says so; a flight already over
// leaves the mode it arrived in; without either the scene's state decides, as it always has.
int headingOf(const planeBase& p, int sceneState)
{
    if (p.goingTo2D)
        return DisplayMode::Flat;
    if (p.goingTo3D)
        return DisplayMode::Spatial;
    if (p.displayMode == DisplayMode::Flat || p.displayMode == DisplayMode::Spatial)
        return p.displayMode;
    return sceneState == DisplayMode::Spatial ? DisplayMode::Flat : DisplayMode::Spatial;
}

} // namespace

void PlaneScene::changed()
{
    if (view)
        view->requestFrame();
}

bool PlaneScene::wantsFrame() const
{
    if (sceneState == DisplayMode::Animating || visibilityChanged || !pendingRemovals.empty())
        return true;
    for (const planeBase* p : allPlanes()) {
        if (p->goingTo2D || p->goingTo3D || p->displayMode == DisplayMode::Animating ||
            (p->needsRedraw && p->targetReady && p->hasData) || p->deleteRequested)
            return true;
    }
    return false;
}

void PlaneScene::renderFrame(float dt)
{
    // Delete requests left by the planes' delete icons.
    for (int kind : {int(PlaneKind::Map), int(PlaneKind::Bar), int(PlaneKind::Pie)}) {
        for (int i = 0; planeBase* p = plane(kind, i); ++i) {
            if (!p->deleteRequested)
                continue;
            removePlane(kind, i);
            planeRemoved = true;
            removedKind = kind;
            removedIndex = i;
            pendingRemovals.push_back({i, kind});
        }
    }

    drawLinksOrKept();

    glDepthMask(GL_FALSE);

    // A move that ended in the last frame ends the scene's moving state before any plane is
    // looked at, so that a move starting now is seen wherever its plane stands in the order.
    // A moving plane sent the other way (it was sent back the moment it arrived, or turned
    // round on its way) starts a new move, which the panel must hear of too.
    if (sceneState == DisplayMode::Animating) {
        const planeBase* moving = plane(animatingKind, animatingIndex);
        if (moving && moving->displayMode != DisplayMode::Animating) {
            sceneState = moving->displayMode;
        } else if (moving && headingOf(*moving, sceneState) != targetMode) {
            targetMode = headingOf(*moving, sceneState);
            visibilityChanged = true;
        }
    }

    int deferred = -1;
    for (size_t position = 0; position < drawOrder.size(); ++position) {
        const DrawOrderEntry entry = drawOrder[position];
        planeBase* p = plane(entry);
        if (!p)
            continue;
        // A long frame can carry a plane through its whole flight inside its render; what it
        // was doing before still counts as a move that started.
        const int modeBefore = p->displayMode;
        if (p->displayMode == DisplayMode::Flat ||
            (targetMode == DisplayMode::Flat && p->displayMode == DisplayMode::Animating)) {
            deferred = static_cast<int>(position);
        } else {
            p->render(dt);
        }

        if ((sceneState == DisplayMode::Spatial || sceneState == DisplayMode::Flat) &&
            (p->displayMode == DisplayMode::Animating || modeBefore == DisplayMode::Animating)) {
            deferred = static_cast<int>(position);
            targetMode = headingOf(*p, sceneState);
            sceneState = DisplayMode::Animating;
            animatingKind = entry.kind;
            animatingIndex = entry.index;
            visibilityChanged = true;
        }

        if (sceneState == DisplayMode::Animating && entry.kind == animatingKind &&
            entry.index == animatingIndex && p->displayMode != DisplayMode::Animating) {
            sceneState = p->displayMode;
        }
    }

    if (deferred != -1) {
        glDisable(GL_DEPTH_TEST);
        if (planeBase* p = plane(drawOrder[static_cast<size_t>(deferred)]))
            p->render(dt);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    for (const DrawOrderEntry& entry : drawOrder) {
        if (planeBase* p = plane(entry))
            p->drawDepthQuad();
    }
}

// Input: a click picks the item under the mouse on the front-most plane it reaches; in navigate
// mode presses and drags go to the planes' handles.

SceneItem PlaneScene::itemUnder(float x, float y)
{
    // The plane a click would go to, and the item its hit test would highlight.
    for (const DrawOrderEntry& entry : drawOrder) {
        planeBase* p = plane(entry);
        float u = 0.0f;
        float v = 0.0f;
        if (p && p->locate(x, y, u, v))
            return {entry.kind, entry.index, p->itemAt(u, v)};
    }
    return {};
}

void PlaneScene::press(float x, float y)
{
    bool taken = false;
    for (size_t i = 0; i < drawOrder.size(); ++i) {
        planeBase* p = plane(drawOrder[i]);
        if (!p)
            continue;
        if (!taken)
            taken = p->pickItem(x, y);
        else
            p->clearHighlight();
    }
    changed();
}

void PlaneScene::navigateBegin()
{
    for (planeBase* p : allPlanes())
        p->showIcons();
    changed();
}

void PlaneScene::navigateEnd()
{
    for (planeBase* p : allPlanes())
        p->hideIcons();
    changed();
}

void PlaneScene::release()
{
    for (planeBase* p : allPlanes())
        p->clearDragMode();
    changed();
}

void PlaneScene::navigatePress(float x, float y, int button)
{
    for (std::size_t i = 0; i < drawOrder.size(); ++i) {
        planeBase* p = plane(drawOrder[i]);
        if (p && p->press(x, y, button))
            break;
    }
    changed();
}

void PlaneScene::navigateDrag(float x, float y)
{
    for (planeBase* p : allPlanes())
        p->drag(x, y);
    changed();
}
