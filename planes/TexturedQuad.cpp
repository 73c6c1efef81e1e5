/*
 * Sends one immediate-mode quad, setting each texture coordinate before its vertex because
 * glVertex2f captures the coordinate current at that moment.
 */
#include "common/OpenGL.h"

#include "planes/TexturedQuad.h"

void TexturedQuad::draw(float left, float bottom, float right, float top)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(left, bottom);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(right, bottom);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(right, top);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(left, top);
    glEnd();
}
