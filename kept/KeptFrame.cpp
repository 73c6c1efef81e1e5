/*
 * Keeps an exact copy of a rectangle of a framebuffer, colour and depth, and puts it back later at
 * the same place. store() looks up the source's formats, lets prepare() make or reuse matching
 * renderbuffers, and copies into them; restore() copies the other way if the target has the same
 * formats. Colour goes through a blit, depth through a texel copy. The held flag links the two: it
 * is set only at the end of a full store. The calls need a current OpenGL context, and false tells
 * the caller that nothing was copied.
 */
#include "common/OpenGL.h"

#include "kept/KeptFrame.h"

namespace {

// What a framebuffer holds, as far as an exact copy needs to know.
struct Buffers
{
    // Zero in a field means that nothing usable was found, which is what copyable() tests.
    GLint colourFormat = 0;
    GLuint depth = 0; // a renderbuffer
    GLint depthFormat = 0;

    bool copyable() const { return colourFormat != 0 && depth != 0 && depthFormat != 0; }
};

// Asks about the framebuffer bound at the moment, so buffersOf() binds first. The name is queried
// only when a renderbuffer or texture is attached; otherwise it stays 0.
GLint attachedName(GLenum attachment, GLint* type)
{
    *type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, type);
    GLint name = 0;
    if (*type == GL_RENDERBUFFER || *type == GL_TEXTURE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    return name;
}

GLint renderbufferFormat(GLuint name)
{
    // The format can only be asked of the bound renderbuffer, so the caller's binding is saved and
    // put back.
    GLint previous = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previous);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    GLint format = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previous));
    return format;
}

// The internal format of a colour attachment: a renderbuffer, or level 0 of a 2D texture.
GLint colourFormatOf(GLint type, GLint name)
{
    if (name == 0)
        return 0;
    if (type == GL_RENDERBUFFER)
        return renderbufferFormat(static_cast<GLuint>(name));
    GLint face = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE, &face);
    GLint level = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL, &level);
    // The query below binds the name as a plain 2D texture and reads level 0, so a cube map face
    // or another level counts as unknown.
    if (face != 0 || level != 0)
        return 0;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return format;
}

// Binds framebuffer `fb` and tells what it holds; nothing copyable for the window system's
// framebuffer or a multisampled one.
Buffers buffersOf(GLuint fb)
{
    // The binding stays after the return; store() and restore() bind their own read and draw
    // targets afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    Buffers buffers;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    if (fb == 0 || samples != 0)
        return buffers;
    GLint type = GL_NONE;
    const GLint colourName = attachedName(GL_COLOR_ATTACHMENT0, &type);
    buffers.colourFormat = colourFormatOf(type, colourName);
    const GLint depthName = attachedName(GL_DEPTH_ATTACHMENT, &type);
    // The depth copy names renderbuffers on both sides, so a depth texture leaves depth at 0 and
    // the framebuffer is not copyable.
    if (type == GL_RENDERBUFFER && depthName != 0) {
        buffers.depth = static_cast<GLuint>(depthName);
        buffers.depthFormat = renderbufferFormat(buffers.depth);
    }
    return buffers;
}

} // namespace

// Tests the function pointers, which are null where the driver does not offer the call. restore()
// need not ask again, since held is set only after store() has.
bool KeptFrame::possible()
{
    return glBindFramebuffer && glBlitFramebuffer && glCopyImageSubData &&
           glGetFramebufferAttachmentParameteriv && glGetRenderbufferParameteriv &&
           glBindRenderbuffer && glGenFramebuffers && glGenRenderbuffers && glRenderbufferStorage &&
           glFramebufferRenderbuffer && glCheckFramebufferStatus && glDeleteFramebuffers &&
           glDeleteRenderbuffers;
}

// The context that owns the objects must be current if anything was prepared; an empty frame makes
// no OpenGL call here.
KeptFrame::~KeptFrame()
{
    release();
}

void KeptFrame::release()
{
    held = false;
    if (framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
    if (colour != 0)
        glDeleteRenderbuffers(1, &colour);
    if (depth != 0)
        glDeleteRenderbuffers(1, &depth);
    // With the names back at 0 a second release() does nothing, and prepare() cannot take the old
    // buffers for matching ones.
    framebuffer = colour = depth = 0;
    colourFormat = depthFormat = 0;
    width = height = 0;
}

// Buffers are reused when formats and size match; the position does not count. Going from region
// {0, 0, 800, 600} to {100, 50, 800, 600} allocates nothing.
bool KeptFrame::prepare(int newColourFormat, int newDepthFormat, int newWidth, int newHeight)
{
    if (framebuffer != 0 && newColourFormat == colourFormat && newDepthFormat == depthFormat &&
        newWidth == width && newHeight == height)
        return true;

    release();
    colourFormat = newColourFormat;
    depthFormat = newDepthFormat;
    width = newWidth;
    height = newHeight;
    GLint previous = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previous);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, static_cast<GLenum>(colourFormat), width, height);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, static_cast<GLenum>(depthFormat), width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previous));

    // Only the colour is blitted; the depth is copied as texels and needs no framebuffer.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The caller's framebuffer is bound again before the result is looked at, so a failure leaves
    // the binding as it was.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    if (!complete)
        release();
    return complete;
}

bool KeptFrame::store(unsigned int from, const std::array<int, 4>& region)
{
    // Dropped first, so a store that fails cannot leave an older picture to be restored.
    held = false;
    if (!possible() || region[2] <= 0 || region[3] <= 0)
        return false;
    const Buffers source = buffersOf(from);
    if (!source.copyable() ||
        !prepare(source.colourFormat, source.depthFormat, region[2], region[3]))
        return false;
    // restore() needs the position as well as the size, to put the picture back where it was.
    kept = region;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // A blit takes corners, not sizes: region {100, 50, 800, 600} is read from (100, 50) to (900,
    // 650) and written from (0, 0) to (800, 600).
    glBlitFramebuffer(region[0], region[1], region[0] + region[2], region[1] + region[3], 0, 0,
                      region[2], region[3], GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, from);
    // Unlike the blit, this takes an origin and a size, and works on the renderbuffers by name,
    // whatever is bound.
    glCopyImageSubData(source.depth, GL_RENDERBUFFER, 0, region[0], region[1], 0, depth,
                       GL_RENDERBUFFER, 0, 0, 0, 0, region[2], region[3], 1);
    held = true;
    return true;
}

// Leaves held set, so the same picture can be put back many times. Once something is held, `to`
// ends up bound even when the formats are refused.
bool KeptFrame::restore(unsigned int to) const
{
    if (!held)
        return false;
    const Buffers target = buffersOf(to);
    // Equal formats keep the copy exact: the blit converts no colours, and the texel copy requires
    // compatible formats.
    if (!target.copyable() || target.colourFormat != colourFormat ||
        target.depthFormat != depthFormat)
        return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, kept[2], kept[3], kept[0], kept[1], kept[0] + kept[2],
                      kept[1] + kept[3], GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, to);
    glCopyImageSubData(depth, GL_RENDERBUFFER, 0, 0, 0, 0, target.depth, GL_RENDERBUFFER, 0,
                       kept[0], kept[1], 0, kept[2], kept[3], 1);
    return true;
}
