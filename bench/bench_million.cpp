#include "common/OpenGL.h"

#include "Benchmark.h"
#include "GlBench.h"

#include "../tests/SceneSupport.h"

#include "../tests/ViewProjection.h"

#include "data/DataTable.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>

namespace {

// A name and two loosely correlated columns of numbers with a few decades of spread, as a
// sensor or survey table has, and a text column of a dozen groups.
std::shared_ptr<const DataTable> millionShape(int rows)
{
    std::mt19937 random(35);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    std::vector<std::vector<DataCell>> records;
    records.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        const float x = 50.0f + 12.0f * noise(random);
        const float y = 0.6f * x + 8.0f * noise(random);
        records.push_back({{0.0f, QStringLiteral("row %1").arg(r), ColumnType::String},
                           {x, {}, ColumnType::Float},
                           {y, {}, ColumnType::Float},
                           {0.0f, QStringLiteral("group %1").arg(r % 12), ColumnType::String}});
    }
    DataTable table;
    table.setContent(
        {QStringLiteral("name"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("group")},
        {ColumnType::String, ColumnType::Float, ColumnType::Float, ColumnType::String},
        std::move(records));
    return std::make_shared<const DataTable>(std::move(table));
}

// A scatter plot of x against y linked to a chart of x.
void addScene(PlaneScene* scene, const std::shared_ptr<const DataTable>& table)
{
    scene->addPlane(PlaneKind::Scatter, table, {1, 2}, -6, 1, -14, 0, 20);
    scene->addPlane(PlaneKind::Bar, table, {0, 1}, 2, 1, -14, 0, -20);
}

// The time of a still frame's links of `rows` rows: every link drawn, nothing kept.
double stillLinks(GLWidget* view, int rows, int budget, int& links, int& curves)
{
    PlaneScene* scene = view->scene;
    view->makeCurrent();
    addScene(scene, millionShape(rows));
    scene->mergedCurveBudget = budget;
    scene->drawLinks();
    const double time = GlBench::medianTime(rows > 100000 ? 3 : 9, [&] { scene->drawLinks(); });
    links = scene->linksDrawn;
    curves = scene->curvesDrawn;
    SceneSupport::removeEveryPlane(scene);
    scene->mergedCurveBudget = 4000;
    return time;
}

// A still frame of every link between a scatter plot and a chart of 1,000,000 rows over the
// same at 10,000 rows.
void links1m()
{
    std::unique_ptr<GLWidget> view = GlBench::openView();
    if (!view) {
        std::printf("no OpenGL view\n");
        return;
    }
    int links = 0;
    int curves = 0;
    const double smallEach = stillLinks(view.get(), 10000, 0, links, curves);
    std::printf("10,000 rows, each link its own curve: %d curves, %.1f ms\n", curves,
                smallEach * 1e3);
    const double small = stillLinks(view.get(), 10000, 4000, links, curves);
    std::printf("10,000 rows: %d links as %d curves, %.1f ms\n", links, curves, small * 1e3);
    const double unmerged = stillLinks(view.get(), 1000000, 0, links, curves);
    std::printf("1,000,000 rows, each link its own curve: %d curves, %.1f ms (%.2f of 10,000 "
                "drawn so)\n",
                curves, unmerged * 1e3, unmerged / smallEach);
    const double large = stillLinks(view.get(), 1000000, 4000, links, curves);
    std::printf("1,000,000 rows: %d links as %d curves, %.1f ms\n", links, curves, large * 1e3);
    Benchmark::reportRatio("links_1m", large / small);
}

// A scatter plot of x against y linked to two charts, of x and of y; the charts stand where a
// histogram and a bar chart by group will.
// With `aggregates`, two pies of x and y stand there instead: planes of few items, whose lit
// items come from the bins' counts.
void addBrushScene(PlaneScene* scene, const std::shared_ptr<const DataTable>& table,
                   bool aggregates)
{
    scene->addPlane(PlaneKind::Scatter, table, {1, 2}, -2, 1, -8, 0, 0);
    const int kind = aggregates ? PlaneKind::Pie : PlaneKind::Bar;
    scene->addPlane(kind, table, aggregates ? std::vector<int>{1, 2} : std::vector<int>{0, 1}, 4, 3,
                    -12, 0, -25);
    scene->addPlane(kind, table, aggregates ? std::vector<int>{2, 1} : std::vector<int>{0, 2}, 4,
                    -1, -12, 0, -25);
}

void frame(GLWidget* view)
{
    view->makeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, view->windowFramebuffer());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    view->scene->renderFrame(0.0f);
}

// A frame while a rectangle is dragged over the scatter plot of 1,000,000 rows, over a still
// frame of the same scene at 1,000 rows that draws every link.
double brushDragRatio(GLWidget* glView, bool aggregates)
{
    GLWidget* view = glView;
    PlaneScene* scene = view->scene;
    std::printf("%s\n",
                aggregates ? "a scatter plot and two pies" : "a scatter plot and two bar charts");

    view->makeCurrent();
    addBrushScene(scene, millionShape(1000), aggregates);
    frame(view);
    const double still = GlBench::medianTime(9, [&] {
        scene->keptLinks.forget();
        frame(view);
    });
    std::printf("1,000 rows: a still frame drawing every link %.1f ms\n", still * 1e3);
    SceneSupport::removeEveryPlane(scene);

    addBrushScene(scene, millionShape(1000000), aggregates);
    frame(view);
    frame(view);
    planeBase* plot = scene->plane(PlaneKind::Scatter, 0);
    const auto to = [&](float u, float v) {
        const QPointF at = ViewProjection::onScreen(view, plot, u, v);
        return std::pair<float, float>{static_cast<float>(at.x()), static_cast<float>(at.y())};
    };
    const auto [px, py] = to(0.3f, 0.3f);
    scene->brushPress(px, py);
    const auto [qx, qy] = to(0.4f, 0.4f);
    scene->brushDrag(qx, qy);
    frame(view);
    float corner = 0.4f;
    std::vector<double> times;
    for (int step = 0; step < 7; ++step) {
        corner += 0.03f;
        const auto [x, y] = to(corner, corner);
        times.push_back(GlBench::timed([&] {
            scene->brushDrag(x, y);
            frame(view);
        }));
    }
    std::sort(times.begin(), times.end());
    const double drag = times[times.size() / 2];
    std::printf("1,000,000 rows: a frame of the rectangle moving %.1f ms, %zu rows lit\n",
                drag * 1e3, plot->picked.size());
    const double release = GlBench::timed([&] {
        scene->brushRelease();
        frame(view);
    });
    std::printf("1,000,000 rows: the release to its frame %.1f ms, %d rows picked\n", release * 1e3,
                scene->pick.count());
    scene->clearPick();
    SceneSupport::removeEveryPlane(scene);
    std::printf("drag frame / still frame %.2f\n", drag / still);
    return drag / still;
}

void brushDrag1m()
{
    std::unique_ptr<GLWidget> view = GlBench::openView();
    if (!view) {
        std::printf("no OpenGL view\n");
        return;
    }
    brushDragRatio(view.get(), true);
    Benchmark::reportRatio("brush_drag_1m", brushDragRatio(view.get(), false));
}

} // namespace

PLEXIMA_BENCHMARK("links_1m", true, links1m);
PLEXIMA_BENCHMARK("brush_drag_1m", true, brushDrag1m);
