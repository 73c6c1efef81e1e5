#include "common/OpenGL.h"

#include "Benchmark.h"
#include "GlBench.h"

#include "data/DataTable.h"
#include "planes/OutlineFont.h"
#include "planes/planeBar.h"
#include "planes/planeScatter.h"
#include "view/GLWidget.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Labels like the sample's short names, values spread over the range.
DataTable barRows(int rows)
{
    DataTable table;
    std::vector<std::vector<DataCell>> records;
    table.columnNames = {QStringLiteral("name"), QStringLiteral("short"), QStringLiteral("value")};
    table.columnTypes = {ColumnType::String, ColumnType::String, ColumnType::Float};
    for (int i = 0; i < rows; ++i) {
        const QString shortName = QString(QChar(static_cast<ushort>('A' + i % 26))) +
                                  QChar(static_cast<ushort>('A' + (i / 26) % 26));
        records.push_back({{0.0f, QStringLiteral("Row %1").arg(i), ColumnType::String},
                           {0.0f, shortName, ColumnType::String},
                           {static_cast<float>(1 + (i * 37) % 100), {}, ColumnType::Float}});
    }
    table.setContent(table.columnNames, table.columnTypes, std::move(records));
    return table;
}

// A name and two columns of numbers that spread the points over the plot, loosely correlated,
// so they overlap as real data does.
DataTable scatterRows(int rows)
{
    DataTable table;
    std::vector<std::vector<DataCell>> records;
    table.columnNames = {QStringLiteral("name"), QStringLiteral("x"), QStringLiteral("y")};
    table.columnTypes = {ColumnType::String, ColumnType::Float, ColumnType::Float};
    for (int i = 0; i < rows; ++i) {
        const float x = static_cast<float>((i * 7919) % 10007) / 100.0f;
        const float y = x * 0.5f + static_cast<float>((i * 104729) % 5003) / 100.0f;
        records.push_back({{0.0f, QStringLiteral("Row %1").arg(i), ColumnType::String},
                           {x, {}, ColumnType::Float},
                           {y, {}, ColumnType::Float}});
    }
    table.setContent(table.columnNames, table.columnTypes, std::move(records));
    return table;
}

// One whole chart drawn as the render step draws it, without the icons (a highlight alone
// would only copy the kept chart).
void redraw(planeBar& plane)
{
    glClearColor(0.5f, 0.5f, 0.55f, 1.0f);
    GlBench::drawIntoTarget(plane.framebuffer, [&plane] { plane.drawChart(); });
}

void textBuild()
{
    std::unique_ptr<GLWidget> view = GlBench::openView();
    if (!view) {
        std::printf("no OpenGL view\n");
        return;
    }
    // The first font of a context tessellates every glyph; every later plane's font of the same
    // face finds the lists already there.
    OutlineFont first;
    const double firstTime = GlBench::timed([&first] { first.create(-1, "Arial", 400); });
    const double laterTime = GlBench::medianTime(9, [] {
        OutlineFont later;
        later.create(-1, "Arial", 400);
    });
    std::printf("first font  %10.3f ms\n", firstTime * 1e3);
    std::printf("later fonts %10.3f ms (median of 9)\n", laterTime * 1e3);
    Benchmark::reportRatio("text_build", laterTime / firstTime);
}

void chartRedraw()
{
    std::unique_ptr<GLWidget> view = GlBench::openView();
    if (!view) {
        std::printf("no OpenGL view\n");
        return;
    }
    const auto redrawTime = [&view](int rows, int runs) {
        planeBar plane;
        plane.attachData({0, 2}, std::make_shared<const DataTable>(barRows(rows)), view.get());
        redraw(plane); // warm up
        const double time = GlBench::medianTime(runs, [&plane] { redraw(plane); });
        glBindFramebuffer(GL_FRAMEBUFFER, view->windowFramebuffer());
        std::printf("%5d rows %10.3f ms (median of %d)\n", rows, time * 1e3, runs);
        return time;
    };
    const double small = redrawTime(50, 41);
    const double large = redrawTime(5000, 11);
    Benchmark::reportRatio("chart_redraw", large / small);
}

// The time of a whole scatter plot drawn again (axes, labels and every point) of `rows` rows,
// its points coloured by the y column with `coloured`; the median of `runs`.
double scatterRedrawTime(GLWidget* view, int rows, int runs, bool coloured)
{
    planeScatter plane;
    if (coloured)
        plane.style.colourColumn = 2;
    plane.attachData({1, 2}, std::make_shared<const DataTable>(scatterRows(rows)), view);
    glClearColor(0.5f, 0.5f, 0.55f, 1.0f);
    const auto redraw = [&plane] {
        GlBench::drawIntoTarget(plane.framebuffer, [&plane] { plane.drawChart(); });
    };
    redraw(); // warm up
    const double time = GlBench::medianTime(runs, redraw);
    glBindFramebuffer(GL_FRAMEBUFFER, view->windowFramebuffer());
    std::printf("%6d rows%s %10.3f ms (median of %d)\n", rows, coloured ? ", coloured" : "",
                time * 1e3, runs);
    return time;
}

// A whole scatter plot drawn again, 100,000 rows against 1,000.
void scatterRedraw()
{
    std::unique_ptr<GLWidget> view = GlBench::openView();
    if (!view) {
        std::printf("no OpenGL view\n");
        return;
    }
    const double small = scatterRedrawTime(view.get(), 1000, 21, false);
    const double large = scatterRedrawTime(view.get(), 100000, 7, false);
    Benchmark::reportRatio("scatter_redraw_100k", large / small);
}

// The same plot of 100,000 rows with every point in its value's colour, against all green:
// what colour by value costs a redraw.
void scatterColour()
{
    std::unique_ptr<GLWidget> view = GlBench::openView();
    if (!view) {
        std::printf("no OpenGL view\n");
        return;
    }
    const double green = scatterRedrawTime(view.get(), 100000, 7, false);
    const double coloured = scatterRedrawTime(view.get(), 100000, 7, true);
    Benchmark::reportRatio("scatter_colour_100k", coloured / green);
}

} // namespace

PLEXIMA_BENCHMARK("text_build", true, textBuild);
PLEXIMA_BENCHMARK("chart_redraw", true, chartRedraw);
PLEXIMA_BENCHMARK("scatter_redraw_100k", true, scatterRedraw);
PLEXIMA_BENCHMARK("scatter_colour_100k", true, scatterColour);
