/*
 * Keeps a drawn layer in an offscreen framebuffer with one colour texture and blits it into
 * whatever framebuffer the caller has bound. copyInto sets this up on first use, redraws when
 * ready is down or the clear colour differs, then copies. The blit replaces the target's colour,
 * so what belongs on top must be drawn after the call.
 */
#include "common/OpenGL.h"

#include "kept/KeptLayer.h"

namespace {
constexpr int width = 1024;
constexpr int height = 768;
} // namespace

KeptLayer::~KeptLayer()
{
    if (texture != 0)
        glDeleteTextures(1, &texture);
    if (framebuffer != 0 && glDeleteFramebuffers)
        glDeleteFramebuffers(1, &framebuffer);
}

bool KeptLayer::create()
{
    if (framebuffer != 0)
        return true;
    // Tested before anything is generated, so a refusal leaves both names 0 and a later call tries
    // again.
    if (!glBlitFramebuffer || !glGenFramebuffers || !glFramebufferTexture2D)
        return false;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return true;
}

bool KeptLayer::copyInto(const std::function<void()>& draw)
{
    if (!create())
        return false;
    // Read before the layer's framebuffer is bound below, since the blit and the final bind need
    // the caller's.
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    // drawn exactly as into the plane's own target: same clear colour, same state
    std::array<float, 4> clearNow{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearNow.data());
    if (!ready || clearNow != clear) {
        clear = clearNow;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        draw();
        ++draws;
        ready = true;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Puts the target back for reading as well as drawing; the blit left the layer bound for
    // reading.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    return true;
}
