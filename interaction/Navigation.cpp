// Navigate mode: while Control is held, planes show their handles, and presses and drags turn,
// move, fly or delete them.
#include "interaction/Handles.h"
#include "planes/planeBase.h"
#include "view/PlaneScene.h"
#include "view/SceneTypes.h"

#include <cstddef>

// Holds during the flight back to 3D too: displayMode is then Animating, but goingTo2D is false.
bool planeBase::placementHandlesOffered() const
{
    return displayMode != DisplayMode::Flat && !goingTo2D;
}

void planeBase::showIcons()
{
    if (placementHandlesOffered()) {
        icons[Handles::Book].setState(IconState::Shown);
        icons[Handles::Garage].setState(IconState::Shown);
        icons[Handles::Drag].setState(IconState::Shown);
    }
    icons[Handles::Delete].setState(IconState::Shown);
    icons[Handles::Zoom].setState(IconState::Shown);
    // The icons are drawn into the plane's texture, so a new state shows only once that is
    // redrawn.
    needsRedraw = true;
}

void planeBase::hideIcons()
{
    for (PlaneIcon& icon : icons)
        icon.setState(IconState::Hidden);
    needsRedraw = true;
}

void planeBase::clearDragMode()
{
    dragMode = DragMode::None;
}

// Returns true for any point on the plane, even one that hits no handle, so navigatePress() stops
// here and does not ask the planes after it.
bool planeBase::press(float x, float y, int button)
{
    lastMouseX = x;
    lastMouseY = y;
    float u = x;
    float v = y;
    toPlaneCoords(u, v);
    if (!Handles::onPlane(u, v))
        return false;
    if (Handles::inLeftEdge(u, v)) {
        dragMode = DragMode::TurnY;
        return true;
    }
    if (Handles::inBottomEdge(u, v)) {
        dragMode = DragMode::TurnX;
        return true;
    }
    // Button 0 moves in x and y, any other in z. Unlike the edges, the centre does not return, so
    // the zoom and delete tests still run.
    if (Handles::inCentre(u, v))
        dragMode = button == 0 ? DragMode::MoveXY : DragMode::MoveZ;
    // In mid-flight neither branch runs, so a second press on the handle does not turn the plane
    // back.
    if (Handles::inZoom(u, v)) {
        if (displayMode == DisplayMode::Spatial) {
            icons[Handles::Book].setState(IconState::Hidden);
            icons[Handles::Garage].setState(IconState::Hidden);
            icons[Handles::Drag].setState(IconState::Hidden);
            animateTo2D();
        } else if (displayMode == DisplayMode::Flat) {
            icons[Handles::Book].setState(IconState::Shown);
            icons[Handles::Garage].setState(IconState::Shown);
            icons[Handles::Drag].setState(IconState::Shown);
            animateTo3D();
        }
        icons[Handles::Zoom].setState(IconState::Shown);
        icons[Handles::Delete].setState(IconState::Shown);
        needsRedraw = true;
    }
    // Only sets the request; the plane is not removed here, while navigatePress() is still using
    // it.
    if (Handles::inDelete(u, v))
        deleteRequested = true;
    return true;
}

// Works on the step since the last call or press: x from 100 to 104 gives dx 4. The position is
// stored before the mode is looked at, so hovering keeps it current as well.
void planeBase::drag(float x, float y)
{
    const float dx = x - lastMouseX;
    const float dy = y - lastMouseY;
    lastMouseX = x;
    lastMouseY = y;

    if (dragMode == DragMode::None) {
        // Only the net change of each icon counts, so hovering over a handle redraws the
        // texture once rather than on every mouse step.
        float u = x;
        float v = y;
        toPlaneCoords(u, v);
        std::array<int, 5> current;
        for (std::size_t i = 0; i < icons.size(); ++i)
            current[i] = icons[i].state;
        const std::array<int, 5> wanted =
            Handles::hoverStates(current, u, v, placementHandlesOffered());
        for (std::size_t i = 0; i < icons.size(); ++i)
            icons[i].setState(wanted[i]);
        return;
    }

    // The pose is changed as a copy and set whole, before the draw order is sorted by it.
    PlanePose p = pose();
    const bool reorder = Handles::applyDrag(p, dragMode, dx, dy);
    setPose(p);
    if (reorder && scene)
        scene->sortDrawOrderStep();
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

// The first plane in draw order that holds the point takes the press; entries without a plane are
// skipped.
void PlaneScene::navigatePress(float x, float y, int button)
{
    for (std::size_t i = 0; i < drawOrder.size(); ++i) {
        planeBase* p = plane(drawOrder[i]);
        if (p && p->press(x, y, button))
            break;
    }
    changed();
}

// Each plane gets the move: one with a drag mode follows it, the others update their hover icons.
void PlaneScene::navigateDrag(float x, float y)
{
    for (planeBase* p : allPlanes())
        p->drag(x, y);
    changed();
}
