/*
 * Turns the function pointers of the extension loader into two features and a warning text. loaded
 * copies the pointers into plain flags and so has to run after the loader, decide works on those
 * flags alone and needs no context, and missingLine words the result.
 */
#include "common/OpenGL.h"

#include "planes/GLCapabilities.h"

#include <QStringList>

GLCapabilities GLCapabilities::decide(const EntryPoints& loaded)
{
    GLCapabilities c;
    // A render target is made, drawn into, mipmapped and freed: all five are needed.
    c.framebufferObjects = loaded.genFramebuffers && loaded.bindFramebuffer &&
                           loaded.framebufferTexture2D && loaded.deleteFramebuffers &&
                           loaded.generateMipmap;
    c.separateBlend = loaded.blendFuncSeparate;
    return c;
}

GLCapabilities::EntryPoints GLCapabilities::loaded()
{
    EntryPoints e;
    e.genFramebuffers = glGenFramebuffers != nullptr;
    e.bindFramebuffer = glBindFramebuffer != nullptr;
    e.framebufferTexture2D = glFramebufferTexture2D != nullptr;
    e.deleteFramebuffers = glDeleteFramebuffers != nullptr;
    e.generateMipmap = glGenerateMipmap != nullptr;
    e.blendFuncSeparate = glBlendFuncSeparate != nullptr;
    return e;
}

QString GLCapabilities::missingLine() const
{
    QStringList missing;
    if (!framebufferObjects)
        missing << QStringLiteral("framebuffer objects (the planes cannot be shown)");
    if (!separateBlend)
        missing << QStringLiteral("separate blend factors (plain blending instead)");
    if (missing.isEmpty())
        return {};
    // With only the blend function absent this reads "warning - OpenGL without separate blend
    // factors (plain blending instead)"; two absent features are joined by "and" on the same line.
    return QStringLiteral("warning - OpenGL without ") + missing.join(QStringLiteral(" and "));
}
