#include "common/OpenGL.h"

#include "planes/planeScatter.h"

#include "planes/GlyphOutlines.h"
#include "planes/ScatterSplat.h"

#include <cmath>
#include <cstdint>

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

void line(float u0, float v0, float u1, float v1)
{
    glVertex2f(u0, v0);
    glVertex2f(u1, v1);
}

} // namespace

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
    pointDraws = 0;
    if (batches.empty())
        return;
    // The points are laid into one picture of the target's pixels and drawn as one textured
    // rectangle: whatever the rows, the driver sees one primitive, not one per point.
    ScatterSplat splat(1024, 768);
    for (const ScatterLayout::Batch& batch : batches) {
        const auto first = static_cast<size_t>(batch.first) * 2;
        const auto end = first + static_cast<size_t>(batch.count) * 2;
        for (size_t i = first; i < end; i += 2)
            splat.add(xy[i] * 1024.0f, xy[i + 1] * 768.0f, batch.diameter, layout.alpha);
    }
    // Only the pixels the points reach are handed over.
    const ScatterSplat::Box box = splat.touched();
    if (box.width == 0)
        return;
    const std::vector<std::uint8_t> pixels = splat.rgba(0, 255, 0, box);

    GLuint picture = 0;
    glGenTextures(1, &picture);
    glBindTexture(GL_TEXTURE_2D, picture);
    // texel for pixel: the rectangle covers the box's pixels exactly
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, box.width, box.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const float u0 = static_cast<float>(box.x) / 1024.0f;
    const float u1 = static_cast<float>(box.x + box.width) / 1024.0f;
    const float v0 = static_cast<float>(box.y) / 768.0f;
    const float v1 = static_cast<float>(box.y + box.height) / 768.0f;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(u0, v0);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(u1, v0);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(u1, v1);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(u0, v1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &picture);
    ++pointDraws;
}

void planeScatter::drawHighlight()
{
    const Point3 p = layout.point(*table, highlighted);
    if (highlighted < 0 || std::isnan(p.x))
        return;
    const float size = layout.diameter(*table, highlighted);
    // opaque, yellow in a dark ring, so it shows in the densest cloud; smoothed points are
    // round and fade only at the rim
    glEnable(GL_POINT_SMOOTH);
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
}

void planeScatter::hitTest(float u, float v)
{
    highlighted = itemAt(u, v);
}

int planeScatter::itemAt(float u, float v) const
{
    return layout.hitTest(*table, u, v);
}
