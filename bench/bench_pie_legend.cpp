// A pie chart of very many columns, as a file of 50,000 unnamed columns gives: building the
// plane and drawing its texture once (slices, legend and anchors). The closing ratio is the cost
// of one slice at 50,000 slices over its cost at 500; a chart whose work grows linearly with its
// slices stays near 1.

#include "common/OpenGL.h"

#include "Benchmark.h"
#include "GlBench.h"

#include "data/DataTable.h"
#include "planes/planePie.h"
#include "view/GLWidget.h"

#include <cstdio>
#include <memory>

namespace {

// One row of `columns` float columns, every one named `name`.
DataTable manyColumns(int columns, const QString& name)
{
    DataTable table;
    std::vector<std::vector<DataCell>> records;
    std::vector<DataCell> row;
    for (int i = 0; i < columns; ++i) {
        table.columnNames.push_back(name);
        table.columnTypes.push_back(ColumnType::Float);
        row.push_back({static_cast<float>(1 + i % 7), {}, ColumnType::Float});
    }
    records.push_back(std::move(row));
    table.setContent(table.columnNames, table.columnTypes, std::move(records));
    return table;
}

void redraw(planeBase& plane)
{
    GlBench::drawIntoTarget(plane.framebuffer, [&plane] { plane.drawContent(); });
}

void pieLegend()
{
    std::unique_ptr<GLWidget> view = GlBench::openView();
    if (!view) {
        std::printf("no OpenGL view\n");
        return;
    }
    const auto perSlice = [&view](int slices) {
        const auto table = std::make_shared<const DataTable>(manyColumns(slices, QString()));
        std::vector<int> columns;
        for (int i = 0; i < slices; ++i)
            columns.push_back(i);
        planePie plane;
        const double time = GlBench::timed([&] {
            plane.attachData(columns, table, view.get());
            redraw(plane);
        });
        glBindFramebuffer(GL_FRAMEBUFFER, view->windowFramebuffer());
        std::printf("%6d slices: build and one redraw %10.3f ms, %8.3f us per slice\n", slices,
                    time * 1e3, time * 1e6 / slices);
        return time / slices;
    };
    perSlice(500); // warm up: the first font of a context builds its glyphs
    const double small = perSlice(500);
    const double large = perSlice(50000);
    Benchmark::reportRatio("pie_legend", large / small);
}

} // namespace

PLEXIMA_BENCHMARK("pie_legend", true, pieLegend);
