// Placeholder interaction; replaced by rendering, picking and navigation.
#include "planes/planeBase.h"
#include "view/PlaneScene.h"

void planeBase::render(float) {}
void planeBase::animate(float) {}
void planeBase::animateTo2D() {}
void planeBase::animateTo3D() {}
void planeBase::drawIcons() {}
void PlaneIcon::draw() {}
// Gives the same (-1, -1) that the picking code writes for a point off the plane.
void planeBase::toPlaneCoords(float& x, float& y)
{
    x = y = -1.0f;
}
bool planeBase::pickItem(float, float)
{
    return false;
}
void planeBase::clearHighlight() {}
void planeBase::showIcons() {}
void planeBase::hideIcons() {}
void planeBase::clearDragMode()
{
    dragMode = 0;
}
// False means the press was not taken, so a loop over the planes would go on to the next.
bool planeBase::press(float, float, int)
{
    return false;
}
void planeBase::drag(float, float) {}
// Needs no look at the display mode, since animateTo2D() above starts no flight.
bool planeBase::placementHandlesOffered() const
{
    return true;
}
void PlaneScene::press(float, float) {}
void PlaneScene::navigateBegin() {}
void PlaneScene::navigateEnd() {}
void PlaneScene::release() {}
void PlaneScene::navigatePress(float, float, int) {}
void PlaneScene::navigateDrag(float, float) {}
