// Loading a CSV file of 30,000 rows without places from a folder that also holds a data file of
// 1,000,000 rows in the sample's shape (name, short, x, y, ...), against the same CSV file alone
// in a folder. The big file looks like a map set from its header, so the load asks whether the
// table joins to it; it should cost next to nothing, as the table is far smaller than it. The
// closing ratio is the load beside the big file over the load alone (median of a few).

#include "BenchSupport.h"
#include "Benchmark.h"

#include "data/DataTable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

bool writeCsv(const QString& path, int rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::string text = "place,count\n";
    for (int row = 0; row < rows; ++row)
        text += "Place " + std::to_string(row) + "," + std::to_string((row * 7919) % 1000) + "\n";
    return file.write(text.data(), static_cast<qint64>(text.size())) ==
           static_cast<qint64>(text.size());
}

double medianLoad(const QString& path, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        DataTable table;
        QElapsedTimer clock;
        clock.start();
        bool read = false;
        {
            BenchSupport::QuietOutput quiet;
            read = table.load(path);
        }
        if (!read)
            return -1.0;
        times.push_back(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void csvBesideBig()
{
    QTemporaryDir root;
    const QString alone = root.filePath(QStringLiteral("alone"));
    const QString crowded = root.filePath(QStringLiteral("crowded"));
    if (!root.isValid() || !QDir().mkpath(alone) || !QDir().mkpath(crowded) ||
        !writeCsv(alone + QStringLiteral("/counts.csv"), 30000) ||
        !writeCsv(crowded + QStringLiteral("/counts.csv"), 30000) ||
        !BenchSupport::writeSampleShape(crowded + QStringLiteral("/regions-1m.txt"), 1000000)) {
        std::printf("cannot write the files\n");
        return;
    }
    const double plain = medianLoad(alone + QStringLiteral("/counts.csv"), 5);
    const double beside = medianLoad(crowded + QStringLiteral("/counts.csv"), 5);
    if (plain <= 0.0 || beside <= 0.0) {
        std::printf("cannot load the CSV file\n");
        return;
    }
    std::printf("30,000-row CSV alone                      %8.3f s\n", plain);
    std::printf("30,000-row CSV beside a 1,000,000-row file %8.3f s\n", beside);
    Benchmark::reportRatio("csv_beside_big", beside / plain);
}

} // namespace

PLEXIMA_BENCHMARK("csv_beside_big", false, csvBesideBig);
