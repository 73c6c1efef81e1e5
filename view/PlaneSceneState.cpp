/*
 * Tells whether a scene is at rest: a change of the whole scene answers before the loop, otherwise
 * a single unsettled plane makes it false.
 */
#include "view/PlaneScene.h"

#include "planes/planeBase.h"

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
