#include "view/OpenGL.h"

#include "planes/planeBar.h"

void planeBar::setData(std::vector<int> newColumns, DataTable* source)
{
    if (source)
        table = *source;
    columns = std::move(newColumns);
    // Labels come from the column after the chosen title: the short names in a region file.
    if (!columns.empty())
        columns[0] += 1;

    barGap = BarLayout::gapFor(table.getRowCount());
    barWidth = BarLayout::widthFor(table.getRowCount());
    maxBarHeight = 0.83f;
    leftMargin = 0.05f;
    bottomMargin = 0.12f;
    font.create(-1, "Arial", 400);
    maxValue = BarLayout::maxValueOf(table, valueColumn());
    itemPoints = layout().anchors(table, valueColumn());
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

void planeBar::drawContent()
{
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
    float x = leftMargin;
    for (int row = 0; row < table.getRowCount(); ++row) {
        const DataCell cell = table.getCell(row, value);
        // Text cells (and missing ones) get neither label nor bar, and take no room.
        if (cell.type != ColumnType::Float && cell.type != ColumnType::Percent)
            continue;
        drawBarLabel(x, static_cast<float>(row % 2), table.getCell(row, labelColumn()).text);
        const float height = bars.barHeight(cell.value);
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

    glColor3f(1.0f, 1.0f, 1.0f);
    glPointSize(5.0f);
    glBegin(GL_POINTS);
    for (const Point3& p : itemPoints)
        glVertex2f(p.x, p.y);
    glEnd();
    glPopAttrib();
}

void planeBar::hitTest(float u, float v)
{
    highlighted = itemAt(u, v);
}

int planeBar::itemAt(float u, float v) const
{
    return layout().hitTest(itemPoints, u, v);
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
