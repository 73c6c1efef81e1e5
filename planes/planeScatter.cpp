#include "common/OpenGL.h"

#include "planes/planeScatter.h"

#include "planes/ColourLegend.h"
#include "planes/GlyphOutlines.h"
#include "planes/ScatterDensity.h"
#include "planes/ScatterSplat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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
    colours = coloured() ? ColourScale::forColumn(*table, style.colourColumn, style.classing,
                                                  style.classes)
                         : ColourScale();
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
        std::vector<int> pick;
        highlighted = -1;
        pick.swap(picked);
        drawChart();
        highlighted = lit;
        pick.swap(picked);
    });
    if (!kept) {
        drawChart();
        return;
    }
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT);
    glDisable(GL_TEXTURE_2D);
    drawLit();
    glPopAttrib();
}

void planeScatter::drawChart()
{
    ++chartDraws;
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT);
    glDisable(GL_TEXTURE_2D);
    drawAxes();
    drawPoints();
    drawLegend();
    // last, so that the kept plot with the lit points drawn over it is this very picture
    drawLit();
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
    std::vector<int> rows;
    layout.vertices(*table, xy, batches, coloured() ? &rows : nullptr);
    pointDraws = 0;
    densityMost = 0;
    if (batches.empty())
        return;
    int points = 0;
    for (const ScatterLayout::Batch& batch : batches)
        points += batch.count;
    if (ScatterDensity::shades(style.density, points, coloured())) {
        // each pixel by how many points it holds
        ScatterDensity density(1024, 768);
        for (const ScatterLayout::Batch& batch : batches) {
            const auto first = static_cast<size_t>(batch.first) * 2;
            const auto end = first + static_cast<size_t>(batch.count) * 2;
            for (size_t i = first; i < end; i += 2)
                density.add(xy[i] * 1024.0f, xy[i + 1] * 768.0f, batch.diameter);
        }
        densityMost = density.most();
        const ScatterSplat::Box box = density.touched();
        if (box.width > 0)
            drawPicture(density.rgba(box), box);
        return;
    }
    // The points are laid into one picture of the target's pixels and drawn as one textured
    // rectangle: whatever the rows, the driver sees one primitive, not one per point.
    ScatterSplat splat(1024, 768);
    if (coloured()) {
        // each point in its value's colour
        const int column = style.colourColumn;
        size_t next = 0;
        for (const ScatterLayout::Batch& batch : batches) {
            const auto first = static_cast<size_t>(batch.first) * 2;
            const auto end = first + static_cast<size_t>(batch.count) * 2;
            for (size_t i = first; i < end; i += 2) {
                const int row = rows[next++];
                const QColor c =
                    colours.colourOf(table->isMissing(row, column)
                                         ? std::numeric_limits<double>::quiet_NaN()
                                         : static_cast<double>(table->getValue(row, column)));
                splat.add(xy[i] * 1024.0f, xy[i + 1] * 768.0f, batch.diameter, layout.alpha,
                          {static_cast<float>(c.redF()), static_cast<float>(c.greenF()),
                           static_cast<float>(c.blueF())});
            }
        }
    } else {
        for (const ScatterLayout::Batch& batch : batches) {
            const auto first = static_cast<size_t>(batch.first) * 2;
            const auto end = first + static_cast<size_t>(batch.count) * 2;
            for (size_t i = first; i < end; i += 2)
                splat.add(xy[i] * 1024.0f, xy[i + 1] * 768.0f, batch.diameter, layout.alpha);
        }
    }
    // Only the pixels the points reach are handed over.
    const ScatterSplat::Box box = splat.touched();
    if (box.width == 0)
        return;
    drawPicture(coloured() ? splat.rgba(box) : splat.rgba(0, 255, 0, box), box);
}

void planeScatter::drawPicture(const std::vector<std::uint8_t>& pixels,
                               const ScatterSplat::Box& box)
{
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

void planeScatter::drawLegend()
{
    if (densityMost > 0) {
        drawDensityLegend();
        return;
    }
    if (!coloured())
        return;
    // above the plot's right end, clear of the y column's name over its left end
    const auto column = static_cast<size_t>(style.colourColumn);
    const ColourLegend legend(
        colours, column < table->columnNames.size() ? table->columnNames[column] : QString(),
        {584.0f, 732.0f, 1020.0f, 766.0f}, [this](const QString& text) {
            return font.width(text.toLatin1().constData()) * ColourLegend::textSize;
        });
    legend.draw(font);
}

void planeScatter::drawDensityLegend()
{
    // The log scale from one point a pixel to the most, marked at the powers of ten, where the
    // colour legend would stand.
    const double top = std::log10(static_cast<double>(std::max(densityMost, 2)));
    const auto widthOf = [this](const QString& text) {
        return font.width(text.toLatin1().constData()) * ColourLegend::textSize;
    };
    ColourLegend legend(ColourScale(0.0, top), QStringLiteral("points per pixel"),
                        {584.0f, 732.0f, 1020.0f, 766.0f}, widthOf);
    legend.ticks.clear();
    for (const int count : ScatterDensity::legendCounts(densityMost)) {
        ColourLegend::Tick tick;
        tick.x =
            legend.bar.left + static_cast<float>(std::log10(static_cast<double>(count)) / top) *
                                  (legend.bar.right - legend.bar.left);
        tick.label = QString::number(count);
        tick.labelLeft = tick.x - widthOf(tick.label) / 2.0f;
        legend.ticks.push_back(tick);
    }
    legend.draw(font);
}

void planeScatter::drawLit()
{
    // The lit points by size, the largest first as the plot lays them; the highlighted one last.
    // Many of them (a rectangle dragged over a dense plot) are laid into one picture, yellow
    // without their rings, which would cover each other anyway.
    std::vector<std::pair<float, Point3>> lit;
    if (picked.size() > litPointsAsPicture) {
        std::vector<std::pair<float, Point3>> many;
        many.reserve(picked.size());
        for (const int row : picked) {
            const Point3 p = layout.point(*table, row);
            const float size = layout.diameter(*table, row);
            if (row >= 0 && !std::isnan(p.x) && !std::isnan(size))
                many.emplace_back(size, p);
        }
        std::stable_sort(many.begin(), many.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        ScatterSplat splat(1024, 768);
        for (const auto& [size, p] : many)
            splat.add(p.x * 1024.0f, p.y * 768.0f, size + 2.0f, 1.0f);
        const ScatterSplat::Box box = splat.touched();
        if (box.width > 0) {
            drawPicture(splat.rgba(255, 255, 0, box), box);
            --pointDraws;
        }
    }
    lit.reserve(picked.size() + 1);
    const auto light = [&](int row) {
        const Point3 p = layout.point(*table, row);
        const float size = layout.diameter(*table, row);
        if (row >= 0 && !std::isnan(p.x) && !std::isnan(size))
            lit.emplace_back(size, p);
    };
    if (picked.size() <= litPointsAsPicture)
        for (const int row : picked)
            light(row);
    std::stable_sort(lit.begin(), lit.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    light(highlighted);
    if (lit.empty())
        return;
    // Opaque, yellow in a dark ring, so they show in the densest cloud: every ring first, so
    // that no lit point hides another's yellow. Smoothed points are round and fade only at the
    // rim.
    glEnable(GL_POINT_SMOOTH);
    for (const bool ring : {true, false}) {
        if (ring)
            glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        else
            glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
        for (size_t i = 0; i < lit.size();) {
            const float size = lit[i].first;
            glPointSize(size + (ring ? 6.0f : 2.0f));
            glBegin(GL_POINTS);
            for (; i < lit.size() && lit[i].first == size; ++i)
                glVertex2f(lit[i].second.x, lit[i].second.y);
            glEnd();
        }
    }
}

void planeScatter::hitTest(float u, float v)
{
    highlighted = itemAt(u, v);
}

int planeScatter::itemAt(float u, float v) const
{
    return layout.hitTest(*table, u, v);
}
