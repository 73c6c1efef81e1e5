#include "common/OpenGL.h"

#include "planes/planeScatter.h"

#include "planes/GlyphOutlines.h"

#include <algorithm>
#include <cmath>

namespace {

// Text heights in texture pixels: tick labels and the columns' names.
constexpr float tickEm = 17.0f;
constexpr float nameEm = 21.0f;
// Tick marks reach this many pixels out of the frame; minor ones on a log axis half as far.
constexpr float tickLength = 8.0f;
// A name longer than this many characters is cut: the plot has room for about as many.
constexpr int longestName = 70;
// The height of a digit over the em, to centre tick labels on their ticks.
constexpr float digitHeight = 0.716f;

float textWidth(const GlyphOutlines& outlines, const QString& text)
{
    float width = 0.0f;
    for (const char c : text.toLatin1())
        width += outlines.advance(static_cast<unsigned char>(c));
    return width;
}

QString nameOf(const DataTable& table, int column)
{
    const std::vector<QString>& names = table.columnNames;
    if (column < 0 || static_cast<size_t>(column) >= names.size())
        return {};
    const QString& name = names[static_cast<size_t>(column)];
    return name.size() > longestName ? name.left(longestName - 1) + QStringLiteral("...") : name;
}

// A white disc whose alpha is the share of each texel it covers, with its smaller mipmaps: the
// points are squares textured with it, so they come out round and keep the colour's own alpha.
unsigned int makeDisc()
{
    constexpr int size = 64;
    std::vector<unsigned char> texels(size * size * 4, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - size / 2.0f;
            const float dy = static_cast<float>(y) + 0.5f - size / 2.0f;
            const float cover = std::clamp(size / 2.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            texels[static_cast<size_t>((y * size + x) * 4 + 3)] =
                static_cast<unsigned char>(std::lround(cover * 255.0f));
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

void line(float u0, float v0, float u1, float v1)
{
    glVertex2f(u0, v0);
    glVertex2f(u1, v1);
}

} // namespace

planeScatter::~planeScatter()
{
    if (disc != 0)
        glDeleteTextures(1, &disc);
}

void planeScatter::beginDiscs()
{
    if (disc == 0)
        disc = makeDisc();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, disc);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_POINT_SPRITE);
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
}

void planeScatter::endDiscs()
{
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_FALSE);
    glDisable(GL_POINT_SPRITE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void planeScatter::setData(std::vector<int> columns, const std::shared_ptr<const DataTable>& source)
{
    if (source)
        table = source;
    const int x = columns.size() > 0 ? columns[0] : -1;
    const int y = columns.size() > 1 ? columns[1] : -1;
    const int size = columns.size() > 2 ? columns[2] : ScatterLayout::noSize;
    layout = ScatterLayout::make(*table, x, y, size);
    font.create(-1, "Arial", 400);

    xName = nameOf(*table, x);
    yName = nameOf(*table, y);
    if (size != ScatterLayout::noSize)
        yName += QStringLiteral("  (size: %1)").arg(nameOf(*table, size));
    // Names and labels stand centred or right-aligned, so their widths are measured once here
    // in the face the lists were built from.
    const GlyphOutlines outlines(QStringLiteral("Arial"), 400);
    xNameWidth = textWidth(outlines, xName);
    xLabelWidths.clear();
    for (const QString& label : layout.x.labels)
        xLabelWidths.push_back(textWidth(outlines, label));
    yLabelWidths.clear();
    for (const QString& label : layout.y.labels)
        yLabelWidths.push_back(textWidth(outlines, label));
    base.drop();
}

std::vector<Point3> planeScatter::anchors() const
{
    std::vector<Point3> points;
    const int rows = table->getRowCount();
    points.reserve(static_cast<size_t>(rows > 0 ? rows : 0));
    for (int row = 0; row < rows; ++row)
        points.push_back(layout.point(*table, row));
    return points;
}

void planeScatter::drawContent()
{
    const bool kept = base.copyInto([this] {
        const int lit = highlighted;
        highlighted = -1;
        drawChart();
        highlighted = lit;
    });
    if (!kept) {
        drawChart();
        return;
    }
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT);
    glDisable(GL_TEXTURE_2D);
    drawHighlight();
    glPopAttrib();
}

void planeScatter::drawChart()
{
    ++chartDraws;
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT);
    glDisable(GL_TEXTURE_2D);
    drawAxes();
    drawPoints();
    // last, so that the kept plot with the highlight drawn over it is this very picture
    drawHighlight();
    glPopAttrib();
}

void planeScatter::print(const QString& text, float u, float v, float em)
{
    glPushMatrix();
    glTranslatef(u, v, 0.0f);
    glScalef(em / 1024.0f, em / 768.0f, 0.0f);
    font.print(text.toLatin1().constData());
    glPopMatrix();
}

void planeScatter::drawAxes()
{
    constexpr float left = ScatterLayout::plotLeft;
    constexpr float right = ScatterLayout::plotRight;
    constexpr float bottom = ScatterLayout::plotBottom;
    constexpr float top = ScatterLayout::plotTop;
    const float tickU = tickLength / 1024.0f;
    const float tickV = tickLength / 768.0f;
    glLineWidth(1.0f);

    // Faint lines across the plot at the ticks, to read values off.
    glColor4f(1.0f, 1.0f, 1.0f, 0.2f);
    glBegin(GL_LINES);
    for (size_t t = 0; t < layout.x.ticks.size(); ++t)
        line(layout.xTickAt(t), bottom, layout.xTickAt(t), top);
    for (size_t t = 0; t < layout.y.ticks.size(); ++t)
        line(left, layout.yTickAt(t), right, layout.yTickAt(t));
    glEnd();

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_LINES);
    line(left, bottom, right, bottom);
    line(left, bottom, left, top);
    for (size_t t = 0; t < layout.x.ticks.size(); ++t)
        line(layout.xTickAt(t), bottom, layout.xTickAt(t), bottom - tickV);
    for (size_t t = 0; t < layout.y.ticks.size(); ++t)
        line(left, layout.yTickAt(t), left - tickU, layout.yTickAt(t));
    // A log axis of one decade per tick marks 2 to 9 times each power of ten between them.
    const auto minorTicks = [](const ScatterAxis& axis, auto mark) {
        if (!axis.logarithmic || axis.ticks.size() < 2 || axis.ticks[1] - axis.ticks[0] != 1.0)
            return;
        for (double decade = axis.low; decade < axis.high; decade += 1.0)
            for (int m = 2; m <= 9; ++m)
                mark(static_cast<float>((decade + std::log10(m) - axis.low) /
                                        (axis.high - axis.low)));
    };
    minorTicks(layout.x, [&](float f) {
        const float u = left + f * (right - left);
        line(u, bottom, u, bottom - tickV * 0.5f);
    });
    minorTicks(layout.y, [&](float f) {
        const float v = bottom + f * (top - bottom);
        line(left, v, left - tickU * 0.5f, v);
    });
    glEnd();

    // Tick labels: centred under the x ticks, right-aligned left of the y ticks.
    const float labelV = bottom - tickV - (4.0f + tickEm * digitHeight) / 768.0f;
    for (size_t t = 0; t < layout.x.labels.size(); ++t)
        print(layout.x.labels[t], layout.xTickAt(t) - xLabelWidths[t] * tickEm / 2048.0f, labelV,
              tickEm);
    for (size_t t = 0; t < layout.y.labels.size(); ++t)
        print(layout.y.labels[t], left - tickU - (4.0f + yLabelWidths[t] * tickEm) / 1024.0f,
              layout.yTickAt(t) - tickEm * digitHeight / 1536.0f, tickEm);

    // The x column's name centred under the axis, the y column's above the y axis.
    print(xName, (left + right) / 2.0f - xNameWidth * nameEm / 2048.0f, 0.03f, nameEm);
    print(yName, left - tickU, top + 14.0f / 768.0f, nameEm);
}

void planeScatter::drawPoints()
{
    std::vector<float> xy;
    std::vector<ScatterLayout::Batch> batches;
    layout.vertices(*table, xy, batches);
    pointDrawCalls = 0;
    if (batches.empty())
        return;
    // Round, translucent points from one vertex array: a call per point size, not per point.
    beginDiscs();
    glColor4f(0.0f, 1.0f, 0.0f, layout.alpha);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, xy.data());
    for (const ScatterLayout::Batch& batch : batches) {
        glPointSize(batch.diameter);
        glDrawArrays(GL_POINTS, batch.first, batch.count);
        ++pointDrawCalls;
    }
    glPopClientAttrib();
    endDiscs();
}

void planeScatter::drawHighlight()
{
    const Point3 p = layout.point(*table, highlighted);
    if (highlighted < 0 || std::isnan(p.x))
        return;
    const float size = layout.diameter(*table, highlighted);
    // opaque, yellow in a dark ring, so it shows in the densest cloud
    beginDiscs();
    glPointSize(size + 6.0f);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_POINTS);
    glVertex2f(p.x, p.y);
    glEnd();
    glPointSize(size + 2.0f);
    glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
    glBegin(GL_POINTS);
    glVertex2f(p.x, p.y);
    glEnd();
    endDiscs();
}

void planeScatter::hitTest(float u, float v)
{
    highlighted = itemAt(u, v);
}

int planeScatter::itemAt(float u, float v) const
{
    return layout.hitTest(*table, u, v);
}
