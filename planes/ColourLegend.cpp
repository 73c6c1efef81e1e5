#include "common/OpenGL.h"

#include "planes/ColourLegend.h"

#include "planes/OutlineFont.h"
#include "planes/RoundTicks.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float planeWidth = 1024.0f;
constexpr float planeHeight = 768.0f;
constexpr float margin = 6.0f;

void quad(float left, float bottom, float right, float top)
{
    glVertex2f(left / planeWidth, bottom / planeHeight);
    glVertex2f(right / planeWidth, bottom / planeHeight);
    glVertex2f(right / planeWidth, top / planeHeight);
    glVertex2f(left / planeWidth, top / planeHeight);
}

void colour(const QColor& c)
{
    glColor3ub(static_cast<GLubyte>(c.red()), static_cast<GLubyte>(c.green()),
               static_cast<GLubyte>(c.blue()));
}

// `left` and `base` are in plane units. The scale undoes the plane's uneven sides, so letters keep
// their proportions. Characters outside Latin-1 do not survive the conversion.
void text(OutlineFont& font, const QString& line, float left, float base)
{
    glPushMatrix();
    glTranslatef(left / planeWidth, base / planeHeight, 0.0f);
    glScalef(ColourLegend::textSize / planeWidth, ColourLegend::textSize / planeHeight, 0.0f);
    font.print(line.toLatin1().constData());
    glPopMatrix();
}

} // namespace

float ColourLegend::heightFor(const ColourScale& scale, bool noData)
{
    return (scale.classed() ? 62.0f : 44.0f) + (noData ? noDataHeight : 0.0f);
}

ColourLegend::ColourLegend(const ColourScale& colourScale, const QString& name, const Box& area,
                           const std::function<float(const QString&)>& widthOf, bool withNoData)
    : scale(colourScale), box(area), noData(withNoData)
{
    // the "no data" line takes the bottom, the scale what is above it
    float bottom = box.bottom;
    if (noData) {
        noDataSwatch = {box.left + margin, box.bottom + margin - 1.0f, box.left + margin + 12.0f,
                        box.bottom + margin + 11.0f};
        noDataLeft = noDataSwatch.right + margin;
        noDataBase = box.bottom + margin;
        bottom += noDataHeight - margin;
    }
    if (scale.classed()) {
        layOutClasses(name, bottom, widthOf);
        return;
    }
    // The bar takes the right 60 %, the name what is left of it.
    const float width = box.right - box.left;
    bar.left = box.left + std::max(margin * 2.0f, width * 0.4f);
    bar.right = box.right - margin - textSize; // room for the last tick's label to stand out
    bar.top = box.top - margin;
    bar.bottom = bar.top - std::max(6.0f, (box.top - bottom) * 0.3f);
    tickBase = bottom + margin;

    title = name;
    const float room = bar.left - box.left - 2.0f * margin;
    if (widthOf(title) > room) {
        while (!title.isEmpty() && widthOf(title + QStringLiteral("..")) > room)
            title.chop(1);
        title += QStringLiteral("..");
    }
    titleLeft = box.left + margin;
    titleBase = (bottom + box.top) / 2.0f - textSize * 0.35f;

    const std::vector<double> values = scale.ticks(5);
    const double step = values.size() > 1 ? values[1] - values[0] : 0.0;
    const double span = scale.high() - scale.low();
    float lastRight = -1e9f;
    for (double v : values) {
        Tick tick;
        const double at = span > 0.0 ? (v - scale.low()) / span : 0.5;
        tick.x = bar.left + static_cast<float>(at) * (bar.right - bar.left);
        tick.label = RoundTicks::label(v, step);
        const float w = widthOf(tick.label);
        tick.labelLeft = std::clamp(tick.x - w / 2.0f, bar.left - margin, box.right - margin - w);
        // a label that would run into the one before stays off
        if (tick.labelLeft < lastRight + 4.0f)
            tick.label.clear();
        else
            lastRight = tick.labelLeft + w;
        ticks.push_back(tick);
    }
}

void ColourLegend::layOutClasses(const QString& name, float bottom,
                                 const std::function<float(const QString&)>& widthOf)
{
    // the name on top, across the whole box
    title = name;
    const float room = box.right - box.left - 2.0f * margin;
    if (widthOf(title) > room) {
        while (!title.isEmpty() && widthOf(title + QStringLiteral("..")) > room)
            title.chop(1);
        title += QStringLiteral("..");
    }
    titleLeft = box.left + margin;
    titleBase = box.top - margin - textSize * 0.8f;

    // a swatch per class under it, the limits under their boundaries
    bar.left = box.left + margin + textSize;
    bar.right = box.right - margin - textSize;
    bar.top = titleBase - margin;
    bar.bottom = bar.top - 12.0f;
    tickBase = bottom + margin;
    const std::vector<double>& limits = scale.classLimits();
    const int count = scale.classes();
    const float step = (bar.right - bar.left) / static_cast<float>(count);
    for (int c = 0; c < count; ++c)
        swatches.push_back({bar.left + step * static_cast<float>(c), bar.bottom,
                            bar.left + step * static_cast<float>(c + 1), bar.top});
    // the limits written to a hundredth of the range, as round as that allows
    const bool whole =
        std::all_of(limits.begin(), limits.end(), [](double v) { return v == std::round(v); });
    const double spread = whole ? 1.0 : RoundTicks::step(limits.front(), limits.back(), 100);
    float lastRight = -1e9f;
    for (size_t i = 0; i < limits.size(); ++i) {
        Tick tick;
        tick.x = bar.left + step * static_cast<float>(i);
        tick.label = RoundTicks::label(limits[i], spread);
        const float w = widthOf(tick.label);
        tick.labelLeft = std::clamp(tick.x - w / 2.0f, box.left + margin, box.right - margin - w);
        if (tick.labelLeft < lastRight + 4.0f)
            tick.label.clear();
        else
            lastRight = tick.labelLeft + w;
        ticks.push_back(tick);
    }
}

ColourLegend::Box ColourLegend::planeBox() const
{
    return {box.left / planeWidth, box.bottom / planeHeight, box.right / planeWidth,
            box.top / planeHeight};
}

void ColourLegend::draw(OutlineFont& font) const
{
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LINE_BIT | GL_LIGHTING_BIT);
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glColor3f(0.1f, 0.1f, 0.12f);
    glBegin(GL_QUADS);
    quad(box.left, box.bottom, box.right, box.top);
    glEnd();

    if (scale.classed()) {
        glBegin(GL_QUADS);
        for (size_t c = 0; c < swatches.size(); ++c) {
            colour(scale.classColour(static_cast<int>(c)));
            quad(swatches[c].left, swatches[c].bottom, swatches[c].right, swatches[c].top);
        }
        glEnd();
    } else {
        // the scale in strips, each shaded between its ends' colours
        constexpr int strips = 40;
        const double span = scale.high() - scale.low();
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= strips; ++i) {
            const float at = static_cast<float>(i) / strips;
            const float x = bar.left + at * (bar.right - bar.left);
            colour(scale.colourOf(scale.low() + at * span));
            glVertex2f(x / planeWidth, bar.bottom / planeHeight);
            glVertex2f(x / planeWidth, bar.top / planeHeight);
        }
        glEnd();
    }
    if (noData) {
        colour(ColourScale::missingColour());
        glBegin(GL_QUADS);
        quad(noDataSwatch.left, noDataSwatch.bottom, noDataSwatch.right, noDataSwatch.top);
        glEnd();
    }

    glColor3f(1.0f, 1.0f, 1.0f);
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    for (const Tick& tick : ticks) {
        glVertex2f(tick.x / planeWidth, bar.bottom / planeHeight);
        glVertex2f(tick.x / planeWidth, (bar.bottom - 3.0f) / planeHeight);
    }
    glEnd();
    for (const Tick& tick : ticks)
        if (!tick.label.isEmpty())
            text(font, tick.label, tick.labelLeft, tickBase);
    text(font, title, titleLeft, titleBase);
    if (noData)
        text(font, QStringLiteral("no data"), noDataLeft, noDataBase);

    glPopMatrix();
    glPopAttrib();
}
