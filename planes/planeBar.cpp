#include "common/OpenGL.h"

#include "planes/planeBar.h"

#include "planes/BarLabelLanes.h"
#include "planes/ColourLegend.h"
#include "planes/RoundTicks.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace {

// Round ticks: at most this many steps from 0 to the top.
constexpr int tickSteps = 5;

void setColour(const QColor& c)
{
    glColor3ub(static_cast<GLubyte>(c.red()), static_cast<GLubyte>(c.green()),
               static_cast<GLubyte>(c.blue()));
}

} // namespace

void planeBar::setData(std::vector<int> newColumns, const std::shared_ptr<const DataTable>& source)
{
    if (source)
        table = source;
    columns = std::move(newColumns);
    title = columns.empty() ? BarLayout::rowNumberTitle : columns[0];
    // Labels come from the column after the chosen title: the short names in a region file. A
    // CSV file has no such pairs of columns and labels its bars with the title itself.
    if (!columns.empty() && columns[0] >= 0 && !table->csv)
        columns[0] += 1;

    BarOrder order(*table, valueColumn(), style);
    const int bars = order.isPlain() ? table->getRowCount() : order.shownCount();
    barGap = BarLayout::gapFor(bars);
    barWidth = BarLayout::widthFor(bars);
    maxBarHeight = 0.83f;
    leftMargin = 0.05f;
    bottomMargin = 0.12f;
    font.create(-1, "Arial", 400);
    maxValue = BarLayout::maxValueOf(*table, valueColumn());
    // A chart with a style of its own reads against round ticks: its top is the first round
    // value at or above the largest.
    if (!style.isDefault())
        maxValue = static_cast<float>(RoundTicks::roundUp(0.0, maxValue, tickSteps));
    places = order.isPlain() ? BarPlaces(layout(), table, valueColumn())
                             : BarPlaces(layout(), table, valueColumn(), std::move(order));
    colours = coloured() ? ColourScale::forColumn(*table, style.colourColumn, style.classing,
                                                  style.classes)
                         : ColourScale();
    base.drop();
}

std::vector<Point3> planeBar::anchors() const
{
    if (places.barOrder().isPlain())
        return layout().anchors(*table, valueColumn());
    std::vector<Point3> points;
    points.reserve(static_cast<size_t>(itemCount()));
    for (int row = 0; row < itemCount(); ++row)
        points.push_back(places.anchor(row));
    return points;
}

void planeBar::drawContent()
{
    if (!picked.empty()) {
        drawPicked();
        return;
    }
    const bool kept = base.copyInto([this] {
        const int lit = highlighted;
        highlighted = -1;
        drawChart();
        highlighted = lit;
    });
    if (kept)
        drawHighlightedBar();
    else
        drawChart();
}

void planeBar::drawHighlightedBar()
{
    const float x = places.barLeft(highlighted);
    // no bar, or a missing value's gap
    if (std::isnan(x) || std::isnan(places.anchor(highlighted).y))
        return;
    // Bars do not overlap each other or the labels below them; only the anchor points are
    // drawn over a bar, so the bar and then the points again give the full chart's picture.
    const float height = places.barHeight(highlighted);
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex2f(x, bottomMargin);
    glVertex2f(x + barWidth, bottomMargin);
    glVertex2f(x + barWidth, bottomMargin + height);
    glVertex2f(x, bottomMargin + height);
    glEnd();
    // Points are opaque and all white, so drawing one again changes nothing but what the bar
    // covered: only those within reach of the bar (a point is five pixels wide) are drawn.
    const float reach = 4.0f / 1024.0f;
    drawPoints(x - reach, x + barWidth + reach);
    glPopAttrib();
}

void planeBar::drawPicked()
{
    if (!base.copyInto([this] { drawChart(); }))
        drawChart();
    // As with one highlighted bar: bars overlap nothing but the points, which go on top again.
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    // Only the points within reach of a lit bar are drawn again, found by the spans the bars
    // cover (a point is five pixels wide).
    const float reach = 4.0f / 1024.0f;
    // Thousands of bars share a pixel column: a bar that reaches no pixel centre of the 1024
    // pixel wide target, by a margin of a sixteenth of a pixel for the rasteriser's rounding,
    // leaves no pixel and is not sent.
    const float margin = 1.0f / 16.0f;
    std::vector<std::pair<float, float>> spans;
    glColor3f(1.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    for (int row : picked) {
        const float x = places.barLeft(row);
        if (std::isnan(x) || std::isnan(places.anchor(row).y))
            continue;
        const float left = x * 1024.0f - margin - 0.5f;
        const float right = (x + barWidth) * 1024.0f + margin - 0.5f;
        if (std::ceil(left) > std::floor(right))
            continue;
        const float height = places.barHeight(row);
        glVertex2f(x, bottomMargin);
        glVertex2f(x + barWidth, bottomMargin);
        glVertex2f(x + barWidth, bottomMargin + height);
        glVertex2f(x, bottomMargin + height);
        spans.emplace_back(x - reach, x + barWidth + reach);
    }
    glEnd();
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<float, float>> merged;
    for (const auto& span : spans) {
        if (!merged.empty() && span.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    glColor3f(1.0f, 1.0f, 1.0f);
    glPointSize(5.0f);
    glBegin(GL_POINTS);
    for (const Point3& p : anchors()) {
        if (std::isnan(p.y))
            continue;
        // the last span starting at or before the point
        auto after = std::upper_bound(
            merged.begin(), merged.end(), p.x,
            [](float x, const std::pair<float, float>& span) { return x < span.first; });
        if (after != merged.begin() && p.x <= std::prev(after)->second)
            glVertex2f(p.x, p.y);
    }
    glEnd();
    glPopAttrib();
}

std::vector<int> planeBar::itemsIn(float u0, float v0, float u1, float v1) const
{
    const float left = std::min(u0, u1);
    const float right = std::max(u0, u1);
    const float bottom = std::min(v0, v1);
    const float top = std::max(v0, v1);
    // The bar of an anchor as a click finds it: centred on the anchor's x, from the base line
    // to twice the anchor's height above it.
    std::vector<int> rows;
    const std::vector<Point3> points = anchors();
    for (std::size_t row = 0; row < points.size(); ++row) {
        const Point3& p = points[row];
        if (std::isnan(p.y))
            continue;
        const float barTop = bottomMargin + (p.y - bottomMargin) * 2.0f;
        if (p.x - barWidth * 0.5f <= right && left <= p.x + barWidth * 0.5f &&
            bottomMargin <= top && bottom <= barTop)
            rows.push_back(static_cast<int>(row));
    }
    return rows;
}

void planeBar::drawPoints(float from, float to)
{
    glColor3f(1.0f, 1.0f, 1.0f);
    glPointSize(5.0f);
    glBegin(GL_POINTS);
    for (const Point3& p : anchors())
        if (from <= p.x && p.x <= to && !std::isnan(p.y))
            glVertex2f(p.x, p.y);
    glEnd();
}

BarLayout planeBar::layout() const
{
    BarLayout l;
    l.barWidth = barWidth;
    l.maxBarHeight = maxBarHeight;
    l.barGap = barGap;
    l.leftMargin = leftMargin;
    l.bottomMargin = bottomMargin;
    l.maxValue = maxValue;
    return l;
}

void planeBar::drawChart()
{
    ++chartDraws;
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(1.0f);

    drawGrid();
    drawBars();
    drawPoints(-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
    if (coloured()) {
        // over the top grid line's right end, where no bar reaches
        const auto column = static_cast<size_t>(style.colourColumn);
        const QString name =
            column < table->columnNames.size() ? table->columnNames[column] : QString();
        const ColourLegend legend(
            colours, name, {584.0f, 732.0f, 1020.0f, 766.0f}, [this](const QString& t) {
                return font.width(t.toLatin1().constData()) * ColourLegend::textSize;
            });
        legend.draw(font);
    }
    glPopAttrib();
}

void planeBar::drawGrid()
{
    const float h = 0.95f - bottomMargin;
    if (style.isDefault()) {
        drawGridLine(bottomMargin + h * 0.5f, 1);
        drawGridLine(0.95f, 2);
        drawGridLine(bottomMargin + h * 0.25f, 3);
        drawGridLine(h - h * 0.25f + bottomMargin, 4);
        return;
    }
    const std::vector<double> ticks = RoundTicks::within(0.0, maxValue, tickSteps);
    const double step = RoundTicks::step(0.0, maxValue, tickSteps);
    const bool percent =
        valueColumn() >= 0 && static_cast<size_t>(valueColumn()) < table->columnTypes.size() &&
        table->columnTypes[static_cast<size_t>(valueColumn())] == ColumnType::Percent;
    for (double tick : ticks) {
        QString label = RoundTicks::label(tick, step);
        if (percent)
            label += QLatin1Char('%');
        drawRule(bottomMargin + layout().barHeight(static_cast<float>(tick)), label);
    }
    if (ticks.empty())
        drawRule(bottomMargin, QStringLiteral("0"));
}

void planeBar::drawBars()
{
    const BarLayout bars = layout();
    const BarOrder& order = places.barOrder();
    const int value = valueColumn();
    const int count = order.isPlain() ? table->getRowCount() : order.shownCount();
    BarLabelLanes lanes;
    labelsDrawn = 0;
    float x = leftMargin;
    for (int slot = 0; slot < count; ++slot) {
        const int row = order.rowAt(slot);
        // Text cells (and missing ones) get neither label nor bar, and take no room.
        const int type = table->getType(row, value);
        if (type != ColumnType::Float && type != ColumnType::Percent)
            continue;
        if (!order.isPlain())
            x = places.barLeft(row);
        // Cut to the plane before any glyph is looked at: what starts past its right edge is
        // never seen, and a label that reaches the edge keeps its lane to the end either way.
        const QByteArray label = visibleLabel(row, x);
        const int lane = lanes.place(x, font.width(label.constData()) / 53.0f, slot % 2);
        if (lane >= 0) {
            drawBarLabel(x, static_cast<float>(lane), label);
            ++labelsDrawn;
        }
        const float cell = table->getValue(row, value);
        // A missing value leaves a gap where its bar would stand: no bar, no zero.
        if (std::isnan(cell)) {
            x = x + barWidth + barGap;
            continue;
        }
        const float height = bars.barHeight(cell);
        if (row == highlighted)
            glColor3f(1.0f, 1.0f, 0.0f);
        else if (coloured())
            setColour(colours.colourOf(table->isMissing(row, style.colourColumn)
                                           ? std::numeric_limits<double>::quiet_NaN()
                                           : table->getValue(row, style.colourColumn)));
        else
            glColor3f(0.0f, 1.0f, 0.0f);
        glBegin(GL_QUADS);
        glVertex2f(x, bottomMargin);
        glVertex2f(x + barWidth, bottomMargin);
        glVertex2f(x + barWidth, bottomMargin + height);
        glVertex2f(x, bottomMargin + height);
        glEnd();
        x = x + barWidth + barGap;
    }
}

QString planeBar::labelText(int row) const
{
    if (style.labelColumn >= 0)
        return table->getCell(row, style.labelColumn).text;
    if (title < 0)
        return QString::number(row + 1);
    return table->getCell(row, labelColumn()).text;
}

void planeBar::hitTest(float u, float v)
{
    highlighted = itemAt(u, v);
}

int planeBar::itemAt(float u, float v) const
{
    return places.hitTest(u, v);
}

void planeBar::drawGridLine(float y, int which)
{
    drawRule(y, BarLayout::gridLabel(maxValue, which));
}

void planeBar::drawRule(float y, const QString& label)
{
    glColor3f(1.0f, 1.0f, 1.0f);
    glPushMatrix();
    glTranslatef(0.0f, y, 0.0f);
    glScalef(1.0f / 38.0f, 1.0f / 38.0f, 0.0f);
    font.print(label.toLatin1().constData());
    glPopMatrix();

    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(0.0f, y);
    glVertex2f(1.0f, y);
    glEnd();
}

void planeBar::drawBarLabel(float x, float parity, const QByteArray& latin1)
{
    glColor3f(1.0f, 1.0f, 1.0f);
    glPushMatrix();
    glTranslatef(x, BarLayout::labelHeight(parity == 1.0f ? 1 : 0), 0.0f);
    glScalef(1.0f / 53.0f, 1.0f / 48.0f, 0.0f);
    font.print(latin1.constData());
    glPopMatrix();
}

QByteArray planeBar::visibleLabel(int row, float x)
{
    // Labels are drawn 1/53 of the plane to the em: the room to the right edge, and an em more
    // for a glyph that leans back over it.
    const float room = (1.0f - x) * 53.0f + 1.0f;
    // No glyph of the face is narrower than a tenth of an em but the invisible ones; more bytes
    // than that many characters could never show.
    const size_t most = static_cast<size_t>(std::max(room, 0.0f) * 10.0f) * 4 + 16;
    QByteArray text;
    // the same column labelText() reads: a chosen label column, else the title's
    if (title < 0 && style.labelColumn < 0) {
        text = QByteArray::number(row + 1);
    } else {
        const int column = style.labelColumn >= 0 ? style.labelColumn : labelColumn();
        std::string_view bytes = table->textBytes(row, column);
        if (bytes.size() > most) {
            size_t end = most;
            // not inside a character
            while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
                --end;
            bytes = bytes.substr(0, end);
        }
        text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toLatin1();
    }
    text.truncate(static_cast<qsizetype>(
        font.fitting(text.constData(), static_cast<size_t>(text.size()), room)));
    return text;
}
