#pragma once

#include "common/OpenGL.h"

#include "planes/planeBase.h"

#include <QColor>
#include <QImage>
#include <algorithm>
#include <functional>

// Draws into a plane's render target the way a redraw sets it up (viewport 1024 x 768, a 0 to 1
// projection, identity modelview, white, blending as in the scene, cleared to the plane colour)
// and reads the picture back, top row first. The view's context must be current.
namespace PlaneReadback {

inline QImage draw(unsigned int framebuffer, const std::function<void()>& drawing)
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, 1024, 768);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0.5f, 0.5f, 0.55f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0.0, 1.0, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    drawing();

    QImage image(1024, 768, QImage::Format_RGBA8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    return image.mirrored();
}

// What `plane` draws of its chart, drawn into its own render target and read back.
inline QImage drawn(planeBase& plane)
{
    return draw(plane.framebuffer, [&plane] { plane.drawContent(); });
}

// The picture's pixel at a plane-unit point.
inline QColor at(const QImage& image, float u, float v)
{
    const int x = std::clamp(static_cast<int>(u * 1024.0f), 0, 1023);
    const int y = std::clamp(767 - static_cast<int>(v * 768.0f), 0, 767);
    return image.pixelColor(x, y);
}

inline bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

inline QColor background()
{
    return QColor::fromRgbF(0.5f, 0.5f, 0.55f);
}

// Pixels in the plane-unit box [u0, u1) x [v0, v1) that differ from the background.
inline int inkIn(const QImage& image, float u0, float v0, float u1, float v1)
{
    int ink = 0;
    for (int x = static_cast<int>(u0 * 1024.0f); x < static_cast<int>(u1 * 1024.0f); ++x)
        for (int y = static_cast<int>(v0 * 768.0f); y < static_cast<int>(v1 * 768.0f); ++y)
            if (!near(image.pixelColor(std::clamp(x, 0, 1023), std::clamp(767 - y, 0, 767)),
                      background()))
                ++ink;
    return ink;
}

} // namespace PlaneReadback
