#include "common/OpenGL.h"

#include "view/PlaneScene.h"

#include "data/DataTable.h"
#include "planes/PlaneKinds.h"
#include "planes/planeBase.h"
#include "view/GLWidget.h"

#include <algorithm>

PlaneScene::PlaneScene() = default;

// The planes go first (ScenePlanes is the later base), then the kept links.
PlaneScene::~PlaneScene() = default;

void PlaneScene::addPlane(int kind, const std::shared_ptr<const DataTable>& table,
                          std::vector<int> columns, int posX, int posY, int posZ, int rotX,
                          int rotY, const PlaneStyle& style)
{
    const PlaneKindRow* row = PlaneKinds::find(kind);
    if (!row)
        return;
    adoptPlane(row->create(), kind, table, std::move(columns), posX, posY, posZ, rotX, rotY, style);
}

void PlaneScene::adoptPlane(planeBase* created, int kind,
                            const std::shared_ptr<const DataTable>& table, std::vector<int> columns,
                            int posX, int posY, int posZ, int rotX, int rotY,
                            const PlaneStyle& style)
{
    created->style = style;
    created->attachData(columns, table, view);
    created->setPosition(static_cast<float>(posX), static_cast<float>(posY),
                         static_cast<float>(posZ));
    created->setRotation(static_cast<float>(rotX), static_cast<float>(rotY));
    created->kind = kind;
    created->scene = this;

    if (!append(created, kind)) {
        delete created;
        return;
    }

    // The kind's row says which item stands for each row; without a list row r is item r.
    const PlaneKindRow* row = PlaneKinds::find(kind);
    const int rows = table ? table->getRowCount() : 0;
    addLinkRecord(created, rows,
                  row->rowItems && table ? row->rowItems(*created, columns, *table)
                                         : RowItems::identity(rows));
    if (!pick.empty())
        brush.applyToPlanes();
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
    takeOut(kind, index);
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

void PlaneScene::reinstate(int kind, int index, int record, int position)
{
    const planeBase* moved = plane(kind, count(kind) - 1);
    if (!moved || index < 0)
        return;
    const auto from = std::find_if(linkRecords.begin(), linkRecords.end(),
                                   [moved](const LinkRecord& r) { return r.plane == moved; });
    if (from != linkRecords.end()) {
        const auto to =
            linkRecords.begin() + std::clamp<std::ptrdiff_t>(record, 0, from - linkRecords.begin());
        std::rotate(to, from, from + 1);
    }
    moveLastTo(kind, index, position);
    if (kind == animatingKind && sceneState == DisplayMode::Animating && index <= animatingIndex)
        ++animatingIndex;
    ++planeSet;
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

void PlaneScene::setView(GLWidget* v)
{
    view = v;
    viewCamera = v ? &v->camera() : nullptr;
}

void PlaneScene::followView(bool cameraMoved)
{
    for (planeBase* p : allPlanes())
        p->followView();
    if (cameraMoved)
        sortDrawOrder();
    changed();
}

void PlaneScene::changed()
{
    if (view)
        view->requestFrame();
}

bool PlaneScene::wantsFrame() const
{
    if (sceneState == DisplayMode::Animating || visibilityChanged || !pendingRemovals.empty())
        return true;
    if (linksThinned && !planeMoving())
        return true;
    for (const planeBase* p : allPlanes()) {
        if (p->goingTo2D || p->goingTo3D || p->displayMode == DisplayMode::Animating ||
            (p->needsRedraw && p->targetReady && p->hasData) || p->deleteRequested)
            return true;
    }
    return false;
}

bool PlaneScene::isSettled() const
{
    if (sceneState == DisplayMode::Animating || visibilityChanged || planeRemoved ||
        !pendingRemovals.empty() || linksThinned)
        return false;
    for (const planeBase* p : allPlanes()) {
        if (p->goingTo2D || p->goingTo3D || p->displayMode == DisplayMode::Animating ||
            p->needsRedraw || p->deleteRequested)
            return false;
    }
    return true;
}

void PlaneScene::renderFrame(float dt)
{
    // Delete requests left by the planes' delete icons.
    for (const PlaneKindRow& row : PlaneKinds::all()) {
        const int kind = row.kind;
        for (int i = 0; planeBase* p = plane(kind, i); ++i) {
            if (!p->deleteRequested)
                continue;
            if (view)
                emit view->planeDeleting(kind, i);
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

    brush.drawRectangle();

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    for (const DrawOrderEntry& entry : drawOrder) {
        if (planeBase* p = plane(entry))
            p->drawDepthQuad();
    }
}

int PlaneScene::ropeUnder(float x, float y)
{
    if (ropes.empty() || !view)
        return -1;
    // An item in front of a rope, or behind it seen through it, is what the mouse means.
    if (itemUnder(x, y).item >= 0)
        return -1;
    // The ropes are world points: seen through the camera, then the projection.
    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const std::array<float, 16> camera = view->camera().viewMatrix();
    float seen[16];
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += projection[k * 4 + r] * camera[static_cast<std::size_t>(c * 4 + k)];
            seen[c * 4 + r] = sum;
        }
    }
    return ropeAt(x, y, static_cast<float>(view->viewWidth), static_cast<float>(view->viewHeight),
                  seen);
}

void PlaneScene::press(float x, float y)
{
    // A click on a rope picks the rows it carries, as brushing them would.
    const int rope = ropeUnder(x, y);
    if (rope >= 0) {
        brush.replace(ropeRows(ropes[static_cast<std::size_t>(rope)]));
        changed();
        return;
    }
    brush.clear();
    input.press(x, y);
    changed();
}

void PlaneScene::brushPress(float x, float y)
{
    // Shift+click on a rope adds its rows to the pick, or takes them out.
    const int rope = ropeUnder(x, y);
    if (rope >= 0)
        brush.toggle(ropeRows(ropes[static_cast<std::size_t>(rope)]));
    else
        brush.press(x, y);
    changed();
}

void PlaneScene::brushDrag(float x, float y)
{
    brush.drag(x, y);
    changed();
}

void PlaneScene::brushRelease()
{
    brush.release();
    changed();
}

bool PlaneScene::clearPick()
{
    const bool cleared = brush.clear();
    changed();
    return cleared;
}

void PlaneScene::setPick(std::vector<int> rows)
{
    brush.replace(std::move(rows));
    changed();
}

void PlaneScene::navigateBegin()
{
    input.navigateBegin();
    changed();
}

void PlaneScene::navigateEnd()
{
    input.navigateEnd();
    changed();
}

void PlaneScene::release()
{
    input.release();
    changed();
}

void PlaneScene::navigatePress(float x, float y, int button)
{
    input.navigatePress(x, y, button);
    changed();
}

void PlaneScene::navigateDrag(float x, float y)
{
    input.navigateDrag(x, y);
    changed();
}
