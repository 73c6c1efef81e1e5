// Picking by the depth buffer: the render pass leaves every plane's surface in it, so the depth
// under the mouse gives the 3D point the user clicked.
#include "common/OpenGL.h"

#include "interaction/Handles.h"
#include "interaction/Unprojection.h"
#include "planes/planeBase.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <algorithm>
#include <cmath>

void planeBase::toPlaneCoords(float& x, float& y)
{
    const float width = view ? static_cast<float>(view->viewWidth) : 1024.0f;
    const float height = view ? static_cast<float>(view->viewHeight) : 768.0f;
    // Mouse positions are logical pixels; the depth buffer has device pixels.
    const double ratio = view ? view->devicePixelRatioF() : 1.0;
    const int pixelWidth = view ? view->viewPixelWidth() : 1024;
    const int pixelHeight = view ? view->viewPixelHeight() : 768;
    const int column = std::clamp(static_cast<int>(std::floor(x * ratio)), 0, pixelWidth - 1);
    const int row =
        std::clamp(pixelHeight - 1 - static_cast<int>(std::floor(y * ratio)), 0, pixelHeight - 1);

    GLfloat depth = 1.0f;
    glReadPixels(column, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);

    const Point3 eye = Unprojection::toEye(x, y, depth, width, height, projection);
    const Point3 local = PlaneGeometry::worldToLocal(pose(), eye);
    if (!(std::fabs(local.z) <= 0.05f)) {
        x = -1.0f;
        y = -1.0f;
        return;
    }
    const Point3 units = PlaneGeometry::localToPlaneUnits(local);
    x = units.x;
    y = units.y;
}

bool planeBase::locate(float x, float y, float& u, float& v)
{
    u = x;
    v = y;
    toPlaneCoords(u, v);
    return Handles::onPlane(u, v);
}

bool planeBase::pickItem(float x, float y)
{
    float u = 0.0f;
    float v = 0.0f;
    if (locate(x, y, u, v)) {
        needsRedraw = true;
        hitTest(u, v);
        return true;
    }
    clearHighlight();
    return false;
}

void planeBase::clearHighlight()
{
    if (highlighted == -1)
        return;
    highlighted = -1;
    needsRedraw = true;
}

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
