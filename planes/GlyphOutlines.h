#pragma once

#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <vector>

// One character as filled triangles in em units: em square 1, base line at y = 0, y up.
struct GlyphShape
{
    std::vector<float> triangles; // x, y per vertex, three vertices per triangle
    float advance = 0.0f;         // how far the next character starts to the right
};

// Glyph outlines of a face from the system's font engine, made into triangles with the GLU
// tessellator. No OpenGL context is needed: OutlineFont compiles the results into lists.
class GlyphOutlines
{
public:
    // weight on the 100 (thin) to 900 (black) scale, 400 normal. A face the system does not know
    // gives its substitute face.
    GlyphOutlines(const QString& faceName, int weight);

    bool isValid() const { return rawFont.isValid(); }
    // The outline of a Latin-1 character code, in em units with y up; empty for codes without a
    // glyph (control codes among them).
    QPainterPath path(unsigned char code) const;
    float advance(unsigned char code) const;
    GlyphShape shape(unsigned char code) const;

    // Fills the closed contours by the non-zero winding rule, so counters (o, A, 8) stay open
    // whichever way round the face draws its contours. Curves are flattened in the path's own
    // units (to about half a unit) before the vertices are scaled.
    static std::vector<float> tessellate(const QPainterPath& path, double scaleX = 1.0,
                                         double scaleY = 1.0);

private:
    quint32 glyphIndex(unsigned char code) const;
    // The outline at the working pixel size, y down as the font engine gives it.
    QPainterPath enginePath(unsigned char code) const;

    QRawFont rawFont;
};
