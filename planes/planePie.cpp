#include "common/OpenGL.h"

#include "planes/planePie.h"

#include <cmath>
#include <random>

void planePie::setData(std::vector<int> newColumns, const std::shared_ptr<const DataTable>& source)
{
    if (source)
        table = source;
    columns = std::move(newColumns);
    const int n = static_cast<int>(columns.size());

    // Random colours, but the same ones for the same columns in every run, so a view without
    // saved colours draws the same picture each time it opens.
    std::minstd_rand random(PieLayout::colourSeed(*table, columns));
    colours = PieLayout::colours(n, [&random] { return static_cast<int>(random()); });

    PieLayout::columnSums(*table, columns, sums, total);

    font.create(-1, "Arial", 400);
    itemPoints = layout().anchors();
}

// Appends behind the colours already there, so existing slices keep theirs. The next setData
// replaces the whole list.
void planePie::addColourSet(int a, int b)
{
    const std::vector<QColor> set = PieLayout::colourSet(a, b);
    colours.insert(colours.end(), set.begin(), set.end());
}

// Issues vertices only, so the caller must have a glBegin open. The fill and the outline pass the
// same arguments and so meet exactly.
void planePie::emitSliceVertices(int steps, int startDegrees, int endDegrees)
{
    for (const Point3& p : PieLayout::sliceVertices(steps, startDegrees, endDegrees))
        glVertex2f(p.x, p.y);
}

void planePie::drawContent()
{
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    // One layout serves the slices and every legend line of this draw.
    const PieLayout pie = layout();

    if (pie.isEmpty()) {
        // Nothing to share out: the outline of the empty disc.
        glColor3f(0.0f, 0.0f, 0.0f);
        glLineWidth(2.0f);
        glBegin(GL_LINE_LOOP);
        for (int a = 0; a < 360; a += 2) {
            const Point3 p = PieLayout::rim(static_cast<float>(a));
            glVertex2f(p.x, p.y);
        }
        glEnd();
    }

    // An empty pie skips the slices, but its legend and anchor dots are still drawn.
    for (int j = 0; j < pie.sliceCount() && !pie.isEmpty(); ++j) {
        const int steps = pie.steps(j);
        const int start = pie.startDegrees(j);
        const int end = pie.endDegrees(j);
        if (j == highlighted || isPicked(j))
            glColor3f(1.0f, 1.0f, 0.0f);
        else if (static_cast<size_t>(j) < colours.size())
            glColor3f(static_cast<float>(colours[static_cast<size_t>(j)].redF()),
                      static_cast<float>(colours[static_cast<size_t>(j)].greenF()),
                      static_cast<float>(colours[static_cast<size_t>(j)].blueF()));
        // A fan about the centre fills slices wider than half the disc as well.
        glBegin(GL_TRIANGLE_FAN);
        emitSliceVertices(steps, start, end);
        glEnd();

        glColor3f(0.0f, 0.0f, 0.0f);
        glLineWidth(2.0f);
        glBegin(GL_LINE_LOOP);
        emitSliceVertices(steps, start, end);
        glEnd();
    }

    drawLegend(pie);

    glColor3f(1.0f, 1.0f, 1.0f);
    glPointSize(5.0f);
    glBegin(GL_POINTS);
    for (const Point3& p : itemPoints)
        glVertex2f(p.x, p.y);
    glEnd();
    glPopAttrib();
}

QString planePie::legendText(int slice) const
{
    return legendText(layout(), slice);
}

// An index outside columns or the table's names leaves the name empty, and the text then starts
// with the colon.
QString planePie::legendText(const PieLayout& pie, int slice) const
{
    QString name;
    if (slice >= 0 && static_cast<size_t>(slice) < columns.size()) {
        const int column = columns[static_cast<size_t>(slice)];
        if (column >= 0 && static_cast<size_t>(column) < table->columnNames.size())
            name = table->columnNames[static_cast<size_t>(column)];
    }
    return name + QStringLiteral(": ") + pie.shareText(slice) + QLatin1Char('%');
}

void planePie::drawLegend()
{
    drawLegend(layout());
}

void planePie::drawLegend(const PieLayout& pie)
{
    float y = 0.01f;
    // Lines that would start above the top edge are never seen: a pie of thousands of columns
    // draws the two dozen that fit.
    for (int j = 0; j < static_cast<int>(columns.size()) && y < 1.0f; ++j) {
        const QColor colour =
            static_cast<size_t>(j) < colours.size() ? colours[static_cast<size_t>(j)] : Qt::white;
        glColor3f(static_cast<float>(colour.redF()), static_cast<float>(colour.greenF()),
                  static_cast<float>(colour.blueF()));
        glBegin(GL_QUADS);
        glVertex2f(0.01f, y);
        glVertex2f(0.06f, y);
        glVertex2f(0.06f, y + 0.03f);
        glVertex2f(0.01f, y + 0.03f);
        glEnd();
        glColor3f(0.0f, 0.0f, 0.0f);
        glBegin(GL_LINE_LOOP);
        glVertex2f(0.01f, y);
        glVertex2f(0.06f, y);
        glVertex2f(0.06f, y + 0.03f);
        glVertex2f(0.01f, y + 0.03f);
        glEnd();

        if (j == highlighted || isPicked(j))
            glColor3f(1.0f, 1.0f, 0.0f);
        else
            glColor3f(1.0f, 1.0f, 1.0f);
        glPushMatrix();
        glTranslatef(0.07f, y + 0.01f, 0.0f);
        // On the 1024 x 768 target one font unit becomes about 25.6 by 21.9 pixels, less than the
        // 30.7 pixels between lines.
        glScalef(0.025f, 1.0f / 35.0f, 0.0f);
        font.print(legendText(pie, j).toLatin1().constData());
        glPopMatrix();
        y = y + 0.04f;
    }
}

void planePie::hitTest(float u, float v)
{
    highlighted = itemAt(u, v);
}

int planePie::itemAt(float u, float v) const
{
    return layout().hitTest(u, v);
}
