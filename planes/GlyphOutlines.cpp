/*
 * Takes a character's outline from the font engine at 256 pixels to the em, scales it to em units
 * with y up, and fills it with triangles. A code goes through glyphIndex to enginePath, from which
 * both path and shape start; shape adds the advance. The tessellator reports through C callbacks
 * that collect their results in a TessState made for each call. A code without a glyph has index
 * 0, which leads to an empty path and an advance of 0.
 */
#include "common/OpenGL.h"

#include "planes/GlyphOutlines.h"

#include <QFont>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <array>
#include <deque>

namespace {

// Outlines are taken at this size and scaled down to the em square. The curve flattening works
// to about half a unit, so this keeps the chords within a few thousandths of an em.
constexpr qreal outlinePixelSize = 256.0;

// Lives for one tessellate call. GLU holds raw pointers into vertices until the polygon ends, so a
// container that moves its elements while growing, such as a vector, would leave them dangling.
struct TessState
{
    std::deque<std::array<GLdouble, 3>> vertices; // stable addresses for the tessellator
    std::vector<float> triangles;
    bool failed = false;
};

void GLAPIENTRY onBegin(GLenum, void*) {}
void GLAPIENTRY onEnd(void*) {}
// Asking for edge flags makes the tessellator hand out separate triangles only.
void GLAPIENTRY onEdgeFlag(GLboolean, void*) {}

// vertex is the pointer that was given to gluTessVertex or returned by onCombine, and data is the
// state given to gluTessBeginPolygon. z is dropped because the outline lies in the plane z = 0.
void GLAPIENTRY onVertex(void* vertex, void* data)
{
    auto* state = static_cast<TessState*>(data);
    const auto* v = static_cast<const GLdouble*>(vertex);
    state->triangles.push_back(static_cast<float>(v[0]));
    state->triangles.push_back(static_cast<float>(v[1]));
}

// Called where contours cross or points merge and a new vertex is needed. It must outlive this
// call, so it joins the same deque; the blend weights go unused since a vertex carries nothing but
// its position.
void GLAPIENTRY onCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data)
{
    auto* state = static_cast<TessState*>(data);
    state->vertices.push_back({coords[0], coords[1], coords[2]});
    *out = state->vertices.back().data();
}

void GLAPIENTRY onError(GLenum, void* data)
{
    static_cast<TessState*>(data)->failed = true;
}

// GLU takes callbacks as one generic function type and calls them with the signature that the enum
// implies, so enum and function must match at each registration.
template <typename Function> _GLUfuncptr callback(Function function)
{
    return reinterpret_cast<_GLUfuncptr>(function);
}

} // namespace

GlyphOutlines::GlyphOutlines(const QString& faceName, int weight)
{
    QFont font(faceName);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setStyleStrategy(QFont::PreferOutline);
    // Hinting would shift the outline to fit the 256-pixel grid, and that distortion would stay
    // after scaling.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(static_cast<int>(outlinePixelSize));
    rawFont = QRawFont::fromFont(font);
    // path, shape and advance divide by outlinePixelSize, so the raw font must have exactly this
    // size.
    if (rawFont.isValid())
        rawFont.setPixelSize(outlinePixelSize);
}

quint32 GlyphOutlines::glyphIndex(unsigned char code) const
{
    // Latin-1 codes equal the first 256 Unicode code points, so no conversion is needed.
    const QChar character(static_cast<ushort>(code));
    if (!rawFont.isValid() || character.category() == QChar::Other_Control ||
        !rawFont.supportsCharacter(character))
        return 0;
    const QList<quint32> indexes = rawFont.glyphIndexesForString(QString(character));
    return indexes.isEmpty() ? 0 : indexes.first();
}

QPainterPath GlyphOutlines::enginePath(unsigned char code) const
{
    const quint32 index = glyphIndex(code);
    return index == 0 ? QPainterPath() : rawFont.pathForGlyph(index);
}

QPainterPath GlyphOutlines::path(unsigned char code) const
{
    // The font engine's y runs down from the base line.
    const qreal scale = 1.0 / outlinePixelSize;
    return QTransform::fromScale(scale, -scale).map(enginePath(code));
}

float GlyphOutlines::advance(unsigned char code) const
{
    const quint32 index = glyphIndex(code);
    if (index == 0)
        return 0.0f;
    // Design metrics are free of hinting and rounding to pixels. An advance of 128 at this size
    // becomes 0.5 em.
    const QList<QPointF> advances =
        rawFont.advancesForGlyphIndexes(QList<quint32>{index}, QRawFont::UseDesignMetrics);
    return advances.isEmpty() ? 0.0f : static_cast<float>(advances.first().x() / outlinePixelSize);
}

GlyphShape GlyphOutlines::shape(unsigned char code) const
{
    const double scale = 1.0 / outlinePixelSize;
    return {tessellate(enginePath(code), scale, -scale), advance(code)};
}

std::vector<float> GlyphOutlines::tessellate(const QPainterPath& path, double scaleX, double scaleY)
{
    TessState state;
    const QList<QPolygonF> contours = path.toSubpathPolygons();
    if (contours.isEmpty())
        return {};

    GLUtesselator* tess = gluNewTess();
    if (!tess)
        return {};
    // The _DATA forms of the callbacks pass on the pointer given to gluTessBeginPolygon, which is
    // how they reach the state without a global.
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, callback(onBegin));
    gluTessCallback(tess, GLU_TESS_END_DATA, callback(onEnd));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, callback(onEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, callback(onVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, callback(onCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, callback(onError));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    // With the normal fixed at +z, GLU need not work it out from the points, and the winding is
    // judged from the same side for every glyph.
    gluTessNormal(tess, 0.0, 0.0, 1.0);

    gluTessBeginPolygon(tess, &state);
    for (const QPolygonF& contour : contours) {
        // Closed subpaths repeat their first point at the end; the tessellator closes by itself.
        qsizetype count = contour.size();
        // A closed square arrives as five points and goes on as four.
        if (count > 1 && contour.first() == contour.last())
            --count;
        if (count < 3)
            continue;
        gluTessBeginContour(tess);
        for (qsizetype i = 0; i < count; ++i) {
            state.vertices.push_back({contour[i].x() * scaleX, contour[i].y() * scaleY, 0.0});
            GLdouble* v = state.vertices.back().data();
            // The first v gives the coordinates, the second is the pointer that onVertex gets
            // back.
            gluTessVertex(tess, v, v);
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);

    // A broken outline draws nothing rather than a half-made glyph.
    if (state.failed || state.triangles.size() % 6 != 0)
        return {};
    // A member of a local object is not moved on return by itself, so without std::move the vector
    // would be copied.
    return std::move(state.triangles);
}
