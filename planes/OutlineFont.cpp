#include "common/OpenGL.h"

#include "planes/OutlineFont.h"

#include "planes/FontCache.h"
#include "planes/GlyphOutlines.h"

#include <QHash>
#include <array>
#include <cstring>
#include <memory>

namespace {

void releaseLists(unsigned int listBase)
{
    glDeleteLists(listBase, 256);
}

// The advances of each face built so far. They do not depend on a context, so they outlive the
// lists and are shared by every context.
QHash<QString, std::shared_ptr<std::array<float, 256>>>& knownAdvances()
{
    static QHash<QString, std::shared_ptr<std::array<float, 256>>> known;
    return known;
}

const float* storeAdvances(const QString& key, const GlyphOutlines& outlines)
{
    std::shared_ptr<std::array<float, 256>>& entry = knownAdvances()[key];
    if (!entry) {
        entry = std::make_shared<std::array<float, 256>>();
        entry->fill(0.0f);
        for (int code = 0; code < 255; ++code)
            (*entry)[static_cast<size_t>(code)] =
                outlines.advance(static_cast<unsigned char>(code));
    }
    return entry->data();
}

const float* advancesOf(const QString& key, const QString& face, int weight)
{
    const auto found = knownAdvances().constFind(key);
    if (found != knownAdvances().constEnd())
        return found.value()->data();
    return storeAdvances(key, GlyphOutlines(face, weight));
}

} // namespace

void OutlineFont::create(int height, const char* faceName, int weight)
{
    const QString face = QString::fromLatin1(faceName ? faceName : "");
    // The glyphs are normalised to the em square, so the height does not change the lists; it is
    // part of the key all the same, as a different height asks for a different font.
    const QString key = QStringLiteral("%1/%2/%3").arg(face).arg(height).arg(weight);
    cacheKey = key;
    cacheFace = face;
    cacheWeight = weight;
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
    advances = storeAdvances(key, outlines);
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

float OutlineFont::width(const char* text)
{
    if (!text || listBase == 0)
        return 0.0f;
    // a font shared from the cache learns its face's advances on first use
    if (!advances)
        advances = advancesOf(cacheKey, cacheFace, cacheWeight);
    float sum = 0.0f;
    for (const char* c = text; *c; ++c)
        sum += advances[static_cast<unsigned char>(*c)];
    return sum;
}

size_t OutlineFont::fitting(const char* text, size_t length, float room)
{
    if (!text || listBase == 0)
        return length;
    if (!advances)
        advances = advancesOf(cacheKey, cacheFace, cacheWeight);
    float at = 0.0f;
    for (size_t i = 0; i < length; ++i) {
        if (at > room)
            return i;
        at += advances[static_cast<unsigned char>(text[i])];
    }
    return length;
}
