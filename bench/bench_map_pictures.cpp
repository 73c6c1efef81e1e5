// Map planes whose rows name the same region pictures many times: the memory a plane holds, and the
// time to build it. Cases: 50 rows, one per picture; 200 rows all naming the map picture itself;
// 10,000 rows cycling through the 50 pictures; 40 rows naming a run-length file of 4 KB that
// decodes to 64 MiB. The closing ratio is the memory of the 10,000-row plane over that of the
// 50-row plane; a plane that reads each picture once stays near 1.

#include "Benchmark.h"
#include "GlBench.h"

#include "../tests/TargaFiles.h"

#include "data/DataTable.h"
#include "planes/planeMap.h"
#include "view/GLWidget.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <memory>
#include <unistd.h>

namespace {

// Bytes the process has allocated and not freed, from the C library's own count: unlike the
// resident size it does not hide a plane's memory in pages an earlier plane left behind.
// (The driver keeps texture storage on the same heap.)
double heapMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

DataTable regionRows(int rows, const std::function<QString(int)>& name)
{
    DataTable table;
    std::vector<std::vector<DataCell>> records;
    table.columnNames = {QStringLiteral("name"), QStringLiteral("short"), QStringLiteral("x"),
                         QStringLiteral("y")};
    table.columnTypes = {ColumnType::String, ColumnType::String, ColumnType::Float,
                         ColumnType::Float};
    for (int i = 0; i < rows; ++i)
        records.push_back({{0.0f, name(i), ColumnType::String},
                           {0.0f, QStringLiteral("--"), ColumnType::String},
                           {0.1f + 0.8f * float(i % 97) / 97.0f, {}, ColumnType::Float},
                           {0.1f + 0.8f * float(i % 89) / 89.0f, {}, ColumnType::Float}});
    table.setContent(table.columnNames, table.columnTypes, std::move(records));
    return table;
}

void mapPictures()
{
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir(folder.path()).mkdir(QStringLiteral("map"))) {
        std::printf("cannot make a picture folder\n");
        return;
    }
    const QString map = folder.filePath(QStringLiteral("map/"));
    bool written = write(map + QStringLiteral("usa.tga"), TargaFiles::plain(1024, 768)) &&
                   write(map + QStringLiteral("bomb.tga"), TargaFiles::runs(4096, 4096));
    for (int i = 0; i < 50; ++i)
        written =
            written && write(map + QStringLiteral("R%1.tga").arg(i), TargaFiles::plain(64, 64));
    if (!written) {
        std::printf("cannot write the pictures\n");
        return;
    }
    std::unique_ptr<GLWidget> view = GlBench::openView();
    if (!view) {
        std::printf("no OpenGL view\n");
        return;
    }
    const QString startFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());

    // Memory the plane holds while it exists, in MiB.
    const auto held = [&view](const char* title, DataTable table) {
        const auto shared = std::make_shared<const DataTable>(std::move(table));
        const double before = heapMiB();
        const auto start = std::chrono::steady_clock::now();
        double mib = 0.0;
        {
            planeMap plane;
            // the plane's "load" lines would drown the figures
            std::fflush(stdout);
            const int saved = dup(STDOUT_FILENO);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            plane.attachData({0, 2, 3}, shared, view.get());
            mib = heapMiB() - before;
            std::fflush(stdout);
            dup2(saved, STDOUT_FILENO);
            close(quiet);
            close(saved);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%-34s %8.1f MiB held, %8.3f s\n", title, mib, took.count());
        std::fflush(stdout);
        return mib;
    };
    // The first plane of a context pays for the driver's own set-up: not counted.
    held("warm-up: 50 rows, 50 pictures",
         regionRows(50, [](int i) { return QStringLiteral("R%1").arg(i); }));
    const double few = held("50 rows, 50 pictures of 64 x 64",
                            regionRows(50, [](int i) { return QStringLiteral("R%1").arg(i); }));
    held("200 rows naming the map picture",
         regionRows(200, [](int) { return QStringLiteral("usa"); }));
    const double many =
        held("10,000 rows, 50 pictures of 64 x 64",
             regionRows(10000, [](int i) { return QStringLiteral("R%1").arg(i % 50); }));
    held("40 rows naming a 64 MiB picture",
         regionRows(40, [](int) { return QStringLiteral("bomb"); }));
    QDir::setCurrent(startFolder);
    Benchmark::reportRatio("map_pictures", many / few);
}

} // namespace

PLEXIMA_BENCHMARK("map_pictures", true, mapPictures);
