#pragma once

#include <QString>

// Text as geometry: one display list per Latin-1 character, filled glyph outlines in em units
// (em square 1, base line at y = 0), each list ending with a move by the glyph's advance.
class OutlineFont
{
public:
    OutlineFont() = default;

    // Builds (or shares, when this face was already built in the current context) the 256 lists.
    // The view's context must be current. A face the system lacks gives its substitute face.
    void create(int height, const char* faceName, int weight);
    // Draws Latin-1 text at the origin of the current modelview matrix and leaves the origin after
    // its last character; null, empty, or a font not yet created draws nothing.
    void print(const char* text) const;
    // How far print moves the origin for the text, in em; 0 before create.
    float width(const char* text);
    // How many leading characters of `text` (of `length` bytes) start within `room` em of the
    // origin: the rest would start beyond it and can be left out. Before create, all of them.
    size_t fitting(const char* text, size_t length, float room);

    unsigned int listBase = 0; // OpenGL display-list name
    // Each code's advance in em, shared by every font of the face; null before create.
    const float* advances = nullptr;

private:
    QString cacheKey;
    QString cacheFace;
    int cacheWeight = 400;
};
