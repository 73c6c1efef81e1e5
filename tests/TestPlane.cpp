/*
 * Paints a test plane in one flat colour, noting its draw number and depth state, and adds such
 * planes to a scene at exact poses.
 */
#include "common/OpenGL.h"

#include "TestPlane.h"

#include "view/PlaneScene.h"

int TestPlane::drawCounter = 0;

void TestPlane::drawContent()
{
    // Counting starts at 1, so a drawnAt of 0 means not yet drawn.
    drawnAt = ++drawCounter;
    depthTestAtDraw = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    glColor4f(red, green, blue, 1.0f);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
}

namespace TestPlanes {

TestPlane* add(PlaneScene* scene, float x, float y, float z, float rotX, float rotY,
               std::vector<Point3> anchors)
{
    auto* plane = new TestPlane(std::move(anchors));
    scene->adoptPlane(plane, PlaneKind::Bar, nullptr, {}, 0, 0, 0, 0, 0);
    // The scene places by whole numbers; tests want exact poses, so the order is repaired.
    plane->setPose({x, y, z, rotX, rotY});
    // The index takes the plane just adopted to be the last of barPlanes.
    scene->removeFromDrawOrder(PlaneKind::Bar, static_cast<int>(scene->barPlanes.size()) - 1);
    scene->insertIntoDrawOrder(PlaneKind::Bar);
    return plane;
}

} // namespace TestPlanes
