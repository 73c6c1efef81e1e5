#include "common/OpenGL.h"

#include "planes/planeBar.h"

#include <cmath>

planeBar::~planeBar()
{
    if (baseTexture != 0)
        glDeleteTextures(1, &baseTexture);
    if (baseFramebuffer != 0 && glDeleteFramebuffers)
        glDeleteFramebuffers(1, &baseFramebuffer);
}

void planeBar::setData(std::vector<int> newColumns, const std::shared_ptr<const DataTable>& source)
{
    if (source)
        table = source;
    columns = std::move(newColumns);
    // Labels come from the column after the chosen title: the short names in a region file.
    if (!columns.empty())
        columns[0] += 1;

    barGap = BarLayout::gapFor(table->getRowCount());
    barWidth = BarLayout::widthFor(table->getRowCount());
    maxBarHeight = 0.83f;
    leftMargin = 0.05f;
    bottomMargin = 0.12f;
    font.create(-1, "Arial", 400);
    maxValue = BarLayout::maxValueOf(*table, valueColumn());
    places = BarPlaces(layout(), table, valueColumn());
    baseReady = false;
}

std::vector<Point3> planeBar::anchors() const
{
    return layout().anchors(*table, valueColumn());
}

bool planeBar::keepBase()
{
    if (baseFramebuffer != 0)
        return true;
    if (!glBlitFramebuffer || !glGenFramebuffers || !glFramebufferTexture2D)
        return false;
    glGenTextures(1, &baseTexture);
    glBindTexture(GL_TEXTURE_2D, baseTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1024, 768, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &baseFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, baseFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, baseTexture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return true;
}

void planeBar::drawContent()
{
    if (!keepBase()) {
        drawChart();
        return;
    }
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    // drawn exactly as into the plane's own target: same clear colour, same state
    std::array<float, 4> clear{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
    if (!baseReady || clear != baseClear) {
        baseClear = clear;
        glBindFramebuffer(GL_FRAMEBUFFER, baseFramebuffer);
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        const int lit = highlighted;
        highlighted = -1;
        drawChart();
        highlighted = lit;
        baseReady = true;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, baseFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    glBlitFramebuffer(0, 0, 1024, 768, 0, 0, 1024, 768, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    drawHighlightedBar();
}

void planeBar::drawHighlightedBar()
{
    const float x = places.barLeft(highlighted);
    if (std::isnan(x))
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
    drawPoints();
    glPopAttrib();
}

void planeBar::drawPoints()
{
    glColor3f(1.0f, 1.0f, 1.0f);
    glPointSize(5.0f);
    glBegin(GL_POINTS);
    for (const Point3& p : anchors())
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

    const float h = 0.95f - bottomMargin;
    drawGridLine(bottomMargin + h * 0.5f, 1);
    drawGridLine(0.95f, 2);
    drawGridLine(bottomMargin + h * 0.25f, 3);
    drawGridLine(h - h * 0.25f + bottomMargin, 4);

    const BarLayout bars = layout();
    const int value = valueColumn();
    const int rows = table->getRowCount();
    float x = leftMargin;
    for (int row = 0; row < rows; ++row) {
        // Text cells (and missing ones) get neither label nor bar, and take no room.
        const int type = table->getType(row, value);
        if (type != ColumnType::Float && type != ColumnType::Percent)
            continue;
        drawBarLabel(x, static_cast<float>(row % 2), table->getCell(row, labelColumn()).text);
        const float height = bars.barHeight(table->getValue(row, value));
        if (row == highlighted)
            glColor3f(1.0f, 1.0f, 0.0f);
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

    drawPoints();
    glPopAttrib();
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
    glColor3f(1.0f, 1.0f, 1.0f);
    glPushMatrix();
    glTranslatef(0.0f, y, 0.0f);
    glScalef(1.0f / 38.0f, 1.0f / 38.0f, 0.0f);
    font.print(BarLayout::gridLabel(maxValue, which).toLatin1().constData());
    glPopMatrix();

    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(0.0f, y);
    glVertex2f(1.0f, y);
    glEnd();
}

void planeBar::drawBarLabel(float x, float parity, const QString& text)
{
    glColor3f(1.0f, 1.0f, 1.0f);
    glPushMatrix();
    glTranslatef(x, BarLayout::labelHeight(parity == 1.0f ? 1 : 0), 0.0f);
    glScalef(1.0f / 53.0f, 1.0f / 48.0f, 0.0f);
    font.print(text.toLatin1().constData());
    glPopMatrix();
}
