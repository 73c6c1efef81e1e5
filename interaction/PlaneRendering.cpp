// A plane's work in each frame: its 2D/3D flight, its texture when something changed, and its
// textured rectangle in the scene.
#include "common/OpenGL.h"

#include "interaction/PoseAnimation.h"
#include "planes/planeBase.h"
#include "view/PlaneScene.h"
#include "view/SceneTypes.h"

namespace {

// A hidden icon, or one in an unknown state, gets opacity 0 and so is still drawn, but with zero
// alpha.
float iconOpacity(int state)
{
    switch (state) {
    case IconState::Shown:
        return 0.7f;
    case IconState::Lit:
        return 1.0f;
    default:
        return 0.0f;
    }
}

} // namespace

// The flight is stepped first, so the rectangle is drawn with this frame's pose and alpha. The
// texture is redrawn only on request; the rectangle is drawn in each frame.
void planeBase::render(float dt)
{
    if (!targetReady || !hasData)
        return;
    animate(dt);

    if (needsRedraw) {
        // Cleared before the drawing, so that a redraw asked for while the content is drawn is
        // kept for the next frame.
        needsRedraw = false;
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        // The view's framebuffer is the one bound while the scene draws.
        GLint windowFramebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &windowFramebuffer);

        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClearColor(0.5f, 0.5f, 0.55f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);

        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // Content and icons use coordinates from 0 to 1 on both axes: with the viewport below, x =
        // 0.5 falls at pixel 512 and y = 0.5 at pixel 384.
        gluOrtho2D(0.0, 1.0, 0.0, 1.0);
        glViewport(0, 0, 1024, 768);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        drawContent();
        ++contentDraws;

        // drawContent() may leave another matrix or colour behind; the icons start from a known
        // state, on top of the content.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        drawIcons();

        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(windowFramebuffer));
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);

        glBindTexture(GL_TEXTURE_2D, texture);
        // The smaller mipmap levels do not follow a redraw by themselves and would show the old
        // content on a distant plane.
        glGenerateMipmap(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glMatrixMode(GL_PROJECTION);
        // The scene's projection must be back before the rectangle is drawn; toPlaneCoords() also
        // reads it when picking.
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    drawRectangle();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

// Each flight steps a copy of the pose and alpha itself, towards 1 in 2D and alpha3D in 3D. When
// step() reports the end, the display mode settles, and the last pose is still set below.
void planeBase::animate(float dt)
{
    if (goingTo2D) {
        PlanePose p = pose();
        if (PoseAnimation::step(p, alpha, pose3D, pose2D, 1.0f, dt, animationSpeed)) {
            goingTo2D = false;
            displayMode = DisplayMode::Flat;
        }
        setPose(p);
        if (scene)
            scene->sortDrawOrderStep();
    }
    if (goingTo3D) {
        PlanePose p = pose();
        if (PoseAnimation::step(p, alpha, pose2D, pose3D, alpha3D, dt, animationSpeed)) {
            goingTo3D = false;
            displayMode = DisplayMode::Spatial;
        }
        setPose(p);
        if (scene)
            scene->sortDrawOrderStep();
    }
}

void planeBase::animateTo2D()
{
    // Only a plane at rest in 3D has a pose worth returning to; saving one in mid-flight would
    // lose the real place.
    if (displayMode == DisplayMode::Spatial)
        pose3D = pose();
    displayMode = DisplayMode::Animating;
    goingTo3D = false;
    goingTo2D = true;
}

void planeBase::animateTo3D()
{
    displayMode = DisplayMode::Animating;
    goingTo3D = true;
    goingTo2D = false;
}

void planeBase::drawIcons()
{
    for (PlaneIcon& icon : icons)
        icon.draw();
}

void PlaneIcon::draw()
{
    // The state alone decides the opacity, so a value set in alpha elsewhere is overwritten here.
    alpha = iconOpacity(state);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(x, y, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(x + width, y, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(x + width, y + height, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(x, y + height, 0.0f);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}
