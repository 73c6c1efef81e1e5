#include "common/OpenGL.h"

#include "Benchmark.h"
#include "GlBench.h"

#include "../tests/SceneSupport.h"

#include "data/DataTable.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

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
    const double small = stillLinks(view.get(), 10000, 4000, links, curves);
    std::printf("10,000 rows: %d links as %d curves, %.1f ms\n", links, curves, small * 1e3);
    const double unmerged = stillLinks(view.get(), 1000000, 0, links, curves);
    std::printf("1,000,000 rows, each link its own curve: %d curves, %.1f ms (%.2f)\n", curves,
                unmerged * 1e3, unmerged / small);
    const double large = stillLinks(view.get(), 1000000, 4000, links, curves);
    std::printf("1,000,000 rows: %d links as %d curves, %.1f ms\n", links, curves, large * 1e3);
    Benchmark::reportRatio("links_1m", large / small);
}

} // namespace

PLEXIMA_BENCHMARK("links_1m", true, links1m);
