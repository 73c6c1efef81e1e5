#include "common/OpenGL.h"

#include "planes/OutlineFont.h"

#include "planes/FontCache.h"
#include "planes/GlyphOutlines.h"

#include <cstring>

namespace {

void releaseLists(unsigned int listBase)
{
    glDeleteLists(listBase, 256);
}

} // namespace

void OutlineFont::create(int height, const char* faceName, int weight)
{
    const QString face = QString::fromLatin1(faceName ? faceName : "");
    // The glyphs are normalised to the em square, so the height does not change the lists; it is
    // part of the key all the same, as a different height asks for a different font.
    const QString key = QStringLiteral("%1/%2/%3").arg(face).arg(height).arg(weight);
    if (const unsigned int shared = FontCache::find(key)) {
        listBase = shared;
        return;
    }

    const GLuint base = glGenLists(256);
    if (base == 0)
        return;
    const GlyphOutlines outlines(face, weight);
    for (int code = 0; code < 255; ++code) {
        const GlyphShape glyph = outlines.shape(static_cast<unsigned char>(code));
        glNewList(base + static_cast<GLuint>(code), GL_COMPILE);
        if (!glyph.triangles.empty()) {
            glBegin(GL_TRIANGLES);
            for (size_t i = 0; i + 1 < glyph.triangles.size(); i += 2)
                glVertex2f(glyph.triangles[i], glyph.triangles[i + 1]);
            glEnd();
        }
        glTranslatef(glyph.advance, 0.0f, 0.0f);
        glEndList();
    }
    // Code 255 stays empty: no glyph and no advance.
    glNewList(base + 255, GL_COMPILE);
    glEndList();

    listBase = base;
    FontCache::insert(key, base, releaseLists);
}

void OutlineFont::print(const char* text) const
{
    if (!text || listBase == 0)
        return;
    const size_t length = std::strlen(text);
    if (length == 0)
        return;
    glPushAttrib(GL_LIST_BIT);
    glListBase(listBase);
    glCallLists(static_cast<GLsizei>(length), GL_UNSIGNED_BYTE, text);
    glPopAttrib();
}
