#include "common/OpenGL.h"

#include "planes/planeBins.h"

#include "planes/RoundTicks.h"

#include <algorithm>
#include <cmath>

namespace {

// text sizes in plane units per font unit
constexpr float tickScale = 1.0f / 38.0f;
constexpr float labelScale = 1.0f / 48.0f;

void quad(float x0, float y0, float x1, float y1)
{
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
}

} // namespace

void planeBins::setBars(BinBars layout, std::vector<int> counts, RowItems items,
                        std::vector<Label> under, QString heading)
{
    bars = std::move(layout);
    barRows = std::move(counts);
    barOfRow = std::move(items);
    underLabels = std::move(under);
    title = std::move(heading);
    pickedRows.clear();
    if (!fontMade) {
        font.create(-1, "Arial", 400);
        fontMade = true;
    }
    itemPoints = bars.anchors();
    needsRedraw = true;
}

int planeBins::rowCount(int bar) const
{
    return bar >= 0 && static_cast<std::size_t>(bar) < barRows.size()
               ? barRows[static_cast<std::size_t>(bar)]
               : 0;
}

std::vector<int> planeBins::itemsIn(float u0, float v0, float u1, float v1) const
{
    return bars.itemsIn(u0, v0, u1, v1);
}

std::vector<int> planeBins::countsOf(const RowItems& items, int barCount,
                                     const std::vector<int>& chosen)
{
    std::vector<int> counts(static_cast<std::size_t>(std::max(barCount, 0)), 0);
    for (int row : chosen) {
        if (row < 0 || row >= items.rows)
            continue;
        const int bar = items.item(row);
        if (bar >= 0 && bar < barCount)
            ++counts[static_cast<std::size_t>(bar)];
    }
    return counts;
}

void planeBins::setPickedCounts(std::vector<int> counts)
{
    if (std::all_of(counts.begin(), counts.end(), [](int c) { return c == 0; }))
        counts.clear();
    if (counts == pickedRows)
        return;
    pickedRows = std::move(counts);
    needsRedraw = true;
}

void planeBins::drawContent()
{
    ++chartDraws;
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(1.0f);
    drawAxis();
    drawBars();
    drawLabels();
    glColor3f(1.0f, 1.0f, 1.0f);
    drawText(BinBars::left, 0.93f, tickScale, title);
    glPopAttrib();
}

void planeBins::drawText(float u, float v, float scale, const QString& text)
{
    glPushMatrix();
    glTranslatef(u, v, 0.0f);
    glScalef(scale, scale, 0.0f);
    font.print(text.toLatin1().constData());
    glPopMatrix();
}

void planeBins::drawAxis()
{
    const std::vector<double> ticks = bars.ticks();
    const double step = bars.tickStep();
    for (double tick : ticks) {
        const float v = bars.valueV(tick);
        glColor3f(0.6f, 0.6f, 0.6f);
        glBegin(GL_LINES);
        glVertex2f(BinBars::left, v);
        glVertex2f(BinBars::right, v);
        glEnd();
        glColor3f(1.0f, 1.0f, 1.0f);
        drawText(0.01f, v - 0.01f, tickScale, RoundTicks::label(tick, step));
    }
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINES);
    glVertex2f(BinBars::left, bars.baseV());
    glVertex2f(BinBars::right, bars.baseV());
    glEnd();
}

void planeBins::drawBars()
{
    const float base = bars.baseV();
    // a thin dark gap between neighbouring bars while they are wide enough for one
    const float gap = bars.barWidth() > 6.0f / 1024.0f ? 1.0f / 1024.0f : 0.0f;
    glBegin(GL_QUADS);
    for (int bar = 0; bar < bars.count(); ++bar) {
        if (!std::isfinite(bars.value(bar)))
            continue;
        const float x0 = bars.barLeft(bar) + gap;
        const float x1 = bars.barLeft(bar) + bars.barWidth() - gap;
        const float topV = bars.topV(bar);
        const int pickedHere = pickedRows.empty() ? 0 : pickedRows[static_cast<std::size_t>(bar)];
        const bool lit = bar == highlighted;
        if (lit)
            glColor3f(1.0f, 1.0f, 0.0f);
        else
            glColor3f(0.0f, 1.0f, 0.0f);
        quad(x0, std::min(base, topV), x1, std::max(base, topV));
        if (pickedHere > 0 && !lit) {
            // the picked share: its count on a count axis, its share of the value otherwise
            const int all = rowCount(bar);
            float shareTop = base + (topV - base) * static_cast<float>(pickedHere) /
                                        static_cast<float>(std::max(all, 1));
            if (bars.logAxis())
                shareTop = bars.valueV(static_cast<double>(pickedHere));
            glColor3f(1.0f, 1.0f, 0.0f);
            quad(x0, std::min(base, shareTop), x1, std::max(base, shareTop));
        }
    }
    glEnd();
}

void planeBins::drawLabels()
{
    glColor3f(1.0f, 1.0f, 1.0f);
    // Labels left to right, each only where it clears the one before.
    float clear = -1.0f;
    for (const Label& label : underLabels) {
        const QByteArray text = label.text.toLatin1();
        const float width = font.width(text.constData()) * labelScale;
        const float u = std::clamp(label.u - width * 0.5f, 0.0f, 1.0f - width);
        if (u < clear)
            continue;
        drawText(u, BinBars::bottom - 0.06f, labelScale, label.text);
        clear = u + width + 0.01f;
    }
}
