#pragma once

#include "common/OpenGL.h"

#include "planes/PlaneGeometry.h"
#include "planes/planeBase.h"
#include "view/GLWidget.h"

#include <QPointF>

namespace ViewProjection {

// Where the plane-unit point (u, v) of a plane lies in the view, in logical pixels, through the
// view's own projection. Makes the view's context current.
inline QPointF onScreen(GLWidget* view, const planeBase* plane, float u, float v)
{
    view->makeCurrent();
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    const Point3 world =
        PlaneGeometry::localToWorld(plane->pose(), PlaneGeometry::planeUnitsToLocal(u, v));
    const double x = (m[0] * world.x / -world.z + 1.0) * 0.5 * view->viewWidth;
    const double y = (1.0 - m[5] * world.y / -world.z) * 0.5 * view->viewHeight;
    return {x, y};
}

} // namespace ViewProjection
