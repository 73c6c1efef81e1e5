/*
 * Times a steady frame of the plane scene against a bare OpenGL loop and reports the quotient. Ten
 * planes with trivial content go into the scene, one untimed frame fills their textures, and then
 * both ways of drawing are timed over the same planes in one context, each as the median of 400
 * runs. The bare loop borrows position, rotation, alpha and texture from the planes, so it depends
 * on that first frame and on the scene still being alive.
 */
#include "common/OpenGL.h"

#include "Benchmark.h"
#include "GlBench.h"

#include "planes/planeBar.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// A plane that paints one colour: what it costs to draw it once does not matter here.
class FlatPlane : public planeBar
{
public:
    void setData(std::vector<int>, const std::shared_ptr<const DataTable>&) override {}
    void drawContent() override
    {
        glColor3f(0.3f, 0.5f, 0.8f);
        glRectf(0.0f, 0.0f, 1.0f, 1.0f);
    }
    void hitTest(float, float) override {}
};

// The plane's own origin is the top right corner of the quad, which reaches 4 units left and 3
// down, so both rotations turn it about that corner. The X rotation is issued last and so acts on
// the vertices first.
void quad(const planeBase* p)
{
    glLoadIdentity();
    glTranslatef(p->posX, p->posY, p->posZ);
    glRotatef(p->rotY, 0.0f, 1.0f, 0.0f);
    glRotatef(p->rotX, 1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-4.0f, -3.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(0.0f, -3.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-4.0f, 0.0f, 0.0f);
    glEnd();
}

// A frame of ten still planes through the scene, against the plain loop that draws the same
// ten textured quads and ten depth quads with the same state.
void stillFrame()
{
    const std::unique_ptr<GLWidget> view = GlBench::openView();
    if (!view) {
        std::printf("no OpenGL view\n");
        return;
    }
    PlaneScene* scene = view->scene;
    for (int i = 0; i < 10; ++i) {
        auto* plane = new FlatPlane;
        scene->adoptPlane(plane, PlaneKind::Bar, nullptr, {}, -6 + i, 2 - i % 3, -8 - i, 0,
                          10 * (i % 5) - 20);
    }
    scene->renderFrame(0.016f); // draws every texture once
    std::vector<planeBase*> planes = scene->allPlanes();

    const int runs = 400;
    const double sceneTime = GlBench::medianTime(runs, [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene->renderFrame(0.016f);
    });
    const double plainTime = GlBench::medianTime(runs, [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDepthMask(GL_FALSE);
        glMatrixMode(GL_MODELVIEW);
        for (const planeBase* p : planes) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, p->texture);
            glColor4f(1.0f, 1.0f, 1.0f, p->alpha);
            quad(p);
            glBindTexture(GL_TEXTURE_2D, 0);
            glDisable(GL_TEXTURE_2D);
        }
        // glClear obeys the depth mask: without this the next line would leave the depth buffer as
        // it was, and so would the clear that opens the next run.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glColor4f(1.0f, 0.0f, 0.0f, 0.0f);
        for (const planeBase* p : planes)
            quad(p);
    });
    // If each chart is painted just once the sum is 10; a repaint in every frame would bring it to
    // about 4,000, and the scene time would then include chart drawing.
    int redraws = 0;
    for (const planeBase* p : planes)
        redraws += p->contentDraws;
    std::printf("scene frame %.3f ms, plain quads %.3f ms, chart redraws %d for 10 planes\n",
                sceneTime * 1e3, plainTime * 1e3, redraws);
    Benchmark::reportRatio("still_frame", sceneTime / plainTime);
}

} // namespace

PLEXIMA_BENCHMARK("still_frame", true, stillFrame);
