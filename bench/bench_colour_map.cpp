// Adding a map plane of 3,000 regions coloured by a column, against the same plane without a
// colour column: reading the cut-outs, the fill made from them, and the first drawing of the
// plane. The regions are a grid of small square cut-outs over the whole map, as a county map's
// are. The closing ratio is coloured over plain (median of several adds); filling the regions
// should cost a fraction of reading them.

#include "Benchmark.h"
#include "GlBench.h"

#include "../tests/TargaFiles.h"

#include "data/DataTable.h"
#include "planes/PlaneStyle.h"
#include "planes/planeMap.h"
#include "view/GLWidget.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int columns = 60;
constexpr int rows = 50;
// Each cell of the grid is 17 x 15 texels; a cut-out fills it but for a clear edge.
constexpr int cellWidth = 1024 / columns;
constexpr int cellHeight = 768 / rows;

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// name; short; x; y; rate
DataTable gridRows()
{
    DataTable table;
    std::vector<std::vector<DataCell>> records;
    table.columnNames = {QStringLiteral("name"), QStringLiteral("short"), QStringLiteral("x"),
                         QStringLiteral("y"), QStringLiteral("rate")};
    table.columnTypes = {ColumnType::String, ColumnType::String, ColumnType::Float,
                         ColumnType::Float, ColumnType::Float};
    for (int i = 0; i < columns * rows; ++i) {
        const float x = (float(i % columns) + 0.5f) * cellWidth / 1024.0f;
        const float y = (float(i / columns) + 0.5f) * cellHeight / 768.0f;
        records.push_back({{0.0f, QStringLiteral("C%1").arg(i), ColumnType::String},
                           {0.0f, QStringLiteral("--"), ColumnType::String},
                           {x, {}, ColumnType::Float},
                           {y, {}, ColumnType::Float},
                           {float((i * 7919) % 1000) / 10.0f, {}, ColumnType::Float}});
    }
    table.setContent(table.columnNames, table.columnTypes, std::move(records));
    return table;
}

void colourMap()
{
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir(folder.path()).mkdir(QStringLiteral("map"))) {
        std::printf("cannot make a picture folder\n");
        return;
    }
    const QString map = folder.filePath(QStringLiteral("map/"));
    bool written = write(map + QStringLiteral("usa.tga"), TargaFiles::plain(1024, 768));
    const QByteArray cutOut = TargaFiles::trueColour(cellWidth, cellHeight, 32, [](int x, int y) {
        const bool edge = x == 0 || y == 0 || x == cellWidth - 1 || y == cellHeight - 1;
        return QColor(250, 200, 60, edge ? 0 : 255);
    });
    for (int i = 0; i < columns * rows && written; ++i)
        written = write(map + QStringLiteral("C%1.tga").arg(i), cutOut);
    std::unique_ptr<GLWidget> view = written ? GlBench::openView() : nullptr;
    if (!view) {
        std::printf(written ? "no OpenGL view\n" : "cannot write the pictures\n");
        return;
    }
    const QString startFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());
    const auto table = std::make_shared<const DataTable>(gridRows());

    // One add: the plane built from the table and drawn once.
    const auto add = [&](int colourColumn) {
        return GlBench::timed([&] {
            planeMap plane;
            plane.style.colourColumn = colourColumn;
            // the plane's "load" lines would drown the figures
            std::fflush(stdout);
            const int saved = dup(STDOUT_FILENO);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            plane.attachData({0, 2, 3}, table, view.get());
            std::fflush(stdout);
            dup2(saved, STDOUT_FILENO);
            close(quiet);
            close(saved);
            GlBench::drawIntoTarget(plane.framebuffer, [&plane] { plane.drawContent(); });
        });
    };
    // the first adds read the files into the cache and set the driver up
    add(-1);
    add(4);
    std::vector<double> plain;
    std::vector<double> coloured;
    for (int i = 0; i < 5; ++i) {
        plain.push_back(add(-1));
        coloured.push_back(add(4));
    }
    std::sort(plain.begin(), plain.end());
    std::sort(coloured.begin(), coloured.end());
    const double p = plain[plain.size() / 2];
    const double c = coloured[coloured.size() / 2];
    std::printf("map plane of %d regions, plain     %8.3f s\n", columns * rows, p);
    std::printf("map plane of %d regions, coloured  %8.3f s\n", columns * rows, c);
    QDir::setCurrent(startFolder);
    Benchmark::reportRatio("colour_map_3k", c / p);
}

// The same map coloured by quantiles (seven classes) with the outlines of its groups (the
// grid's rows of cells as groups), against the continuous scale without outlines.
void classedMap()
{
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir(folder.path()).mkdir(QStringLiteral("map"))) {
        std::printf("cannot make a picture folder\n");
        return;
    }
    const QString map = folder.filePath(QStringLiteral("map/"));
    bool written = write(map + QStringLiteral("usa.tga"), TargaFiles::plain(1024, 768));
    const QByteArray cutOut = TargaFiles::trueColour(cellWidth, cellHeight, 32, [](int x, int y) {
        const bool edge = x == 0 || y == 0 || x == cellWidth - 1 || y == cellHeight - 1;
        return QColor(250, 200, 60, edge ? 0 : 255);
    });
    for (int i = 0; i < columns * rows && written; ++i)
        written = write(map + QStringLiteral("C%1.tga").arg(i), cutOut);
    const QByteArray outlines = TargaFiles::trueColour(1024, 768, 32, [](int, int y) {
        return QColor(25, 25, 30, y % (cellHeight * 5) == 0 ? 255 : 0);
    });
    std::unique_ptr<GLWidget> view = written ? GlBench::openView() : nullptr;
    if (!view) {
        std::printf(written ? "no OpenGL view\n" : "cannot write the pictures\n");
        return;
    }
    const QString startFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());
    const auto table = std::make_shared<const DataTable>(gridRows());
    const QString outlineFile = map + QStringLiteral("usa-outlines.tga");

    const auto add = [&](bool classed) {
        // the outlines are there for the classed map only
        if (classed)
            write(outlineFile, outlines);
        else
            QFile::remove(outlineFile);
        return GlBench::timed([&] {
            planeMap plane;
            plane.style.colourColumn = 4;
            if (classed) {
                plane.style.classing = ColourClassing::Quantiles;
                plane.style.classes = 7;
            }
            std::fflush(stdout);
            const int saved = dup(STDOUT_FILENO);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            plane.attachData({0, 2, 3}, table, view.get());
            std::fflush(stdout);
            dup2(saved, STDOUT_FILENO);
            close(quiet);
            close(saved);
            GlBench::drawIntoTarget(plane.framebuffer, [&plane] { plane.drawContent(); });
        });
    };
    add(false);
    add(true);
    std::vector<double> continuous;
    std::vector<double> classed;
    for (int i = 0; i < 5; ++i) {
        continuous.push_back(add(false));
        classed.push_back(add(true));
    }
    std::sort(continuous.begin(), continuous.end());
    std::sort(classed.begin(), classed.end());
    const double p = continuous[continuous.size() / 2];
    const double c = classed[classed.size() / 2];
    std::printf("map plane of %d regions, continuous           %8.3f s\n", columns * rows, p);
    std::printf("map plane of %d regions, quantiles, outlines  %8.3f s\n", columns * rows, c);
    QDir::setCurrent(startFolder);
    Benchmark::reportRatio("classed_map_3k", c / p);
}

} // namespace

PLEXIMA_BENCHMARK("colour_map_3k", true, colourMap);
PLEXIMA_BENCHMARK("classed_map_3k", true, classedMap);
