/*
 * Hands clicks and handle presses to the planes in draw order, where the first plane that takes a
 * handle press ends the search. Drags, releases and the change of mode go to all planes instead.
 */
#include "view/SceneInput.h"

#include "planes/planeBase.h"
#include "view/ScenePlanes.h"

#include <cstddef>

SceneItem SceneInput::itemUnder(float x, float y)
{
    // The plane a click would go to, and the item its hit test would highlight.
    for (const DrawOrderEntry& entry : planes.drawOrder) {
        planeBase* p = planes.plane(entry);
        float u = 0.0f;
        float v = 0.0f;
        if (p && p->locate(x, y, u, v))
            return {entry.kind, entry.index, p->itemAt(u, v)};
    }
    return {};
}

void SceneInput::press(float x, float y)
{
    bool taken = false;
    for (size_t i = 0; i < planes.drawOrder.size(); ++i) {
        planeBase* p = planes.plane(planes.drawOrder[i]);
        if (!p)
            continue;
        // The loop runs on after a plane has taken the click, because the planes after it still
        // have to lose their highlight.
        if (!taken)
            taken = p->pickItem(x, y);
        else
            p->clearHighlight();
    }
}

void SceneInput::navigateBegin()
{
    for (planeBase* p : planes.allPlanes())
        p->showIcons();
}

void SceneInput::navigateEnd()
{
    for (planeBase* p : planes.allPlanes())
        p->hideIcons();
}

void SceneInput::release()
{
    for (planeBase* p : planes.allPlanes())
        p->clearDragMode();
}

void SceneInput::navigatePress(float x, float y, int button)
{
    for (std::size_t i = 0; i < planes.drawOrder.size(); ++i) {
        planeBase* p = planes.plane(planes.drawOrder[i]);
        if (p && p->press(x, y, button))
            break;
    }
}

void SceneInput::navigateDrag(float x, float y)
{
    // Which plane took the press is not kept here, so every plane is told of the drag.
    for (planeBase* p : planes.allPlanes())
        p->drag(x, y);
}
