#include "common/OpenGL.h"

#include "Benchmark.h"
#include "GlBench.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "planes/planeHistogram.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A name and a column of numbers spread unevenly over their range, as a real measure is.
std::shared_ptr<const DataTable> histogramRows(int rows)
{
    DataTable table;
    table.columnNames = {QStringLiteral("name"), QStringLiteral("value")};
    table.columnTypes = {ColumnType::String, ColumnType::Float};
    std::vector<std::vector<DataCell>> records;
    records.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        const float spread = static_cast<float>((i * 7919) % 10007) / 10007.0f;
        records.push_back({{0.0f, QStringLiteral("r%1").arg(i), ColumnType::String},
                           {spread * spread * 1000.0f, {}, ColumnType::Float}});
    }
    table.setContent(table.columnNames, table.columnTypes, std::move(records));
    return std::make_shared<const DataTable>(std::move(table));
}

// Adding a histogram plane as the scene does, with its link record, and drawing its chart once.
double addTime(GLWidget* view, const std::shared_ptr<const DataTable>& table)
{
    PlaneScene* scene = view->scene;
    return GlBench::medianTime(5, [&] {
        scene->addPlane(PlaneKind::Histogram, table, {1}, 0, 0, -8, 0, 0);
        planeBase* plane = scene->plane(PlaneKind::Histogram, 0);
        GlBench::drawIntoTarget(plane->framebuffer, [plane] { plane->drawContent(); });
        glFinish();
        scene->removePlane(PlaneKind::Histogram, 0);
    });
}

void histogram1m()
{
    std::unique_ptr<GLWidget> view = GlBench::openView();
    if (!view) {
        std::printf("no OpenGL view\n");
        return;
    }
    const auto small = histogramRows(1000);
    const auto large = histogramRows(1000000);
    // a first plane of the process makes the fonts
    addTime(view.get(), small);
    const double smallTime = addTime(view.get(), small);
    const double largeTime = addTime(view.get(), large);
    std::printf("adding a histogram: 1,000 rows %.4f s, 1,000,000 rows %.4f s\n", smallTime,
                largeTime);
    Benchmark::reportRatio("histogram_1m", largeTime / smallTime);
}

} // namespace

PLEXIMA_BENCHMARK("histogram_1m", true, histogram1m);
