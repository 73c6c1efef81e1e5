#pragma once

#include "common/OpenGL.h"

#include "common/SceneTypes.h"
#include "planes/PlaneKinds.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QImage>

// Scene steps the GL tests and the benchmarks share.
namespace SceneSupport {

// Removes every plane through the scene's own removal, kind by kind. The view's context must be
// current.
inline void removeEveryPlane(PlaneScene* scene)
{
    for (const PlaneKindRow& row : PlaneKinds::all())
        while (scene->plane(row.kind, 0))
            scene->removePlane(row.kind, 0);
}

// The view's last frame as its framebuffer holds it, top row first. Makes the view's context
// current.
inline QImage viewPicture(GLWidget* view)
{
    view->makeCurrent();
    const int width = view->viewPixelWidth();
    const int height = view->viewPixelHeight();
    QImage image(width, height, QImage::Format_RGBA8888);
    glBindFramebuffer(GL_FRAMEBUFFER, view->windowFramebuffer());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    return image.mirrored();
}

} // namespace SceneSupport
