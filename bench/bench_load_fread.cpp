#include "BenchSupport.h"
#include "Benchmark.h"

#include "data/DataTable.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int columnsInFile = 7;

// `rows` records of a name and six numbers (counts, prices, measurements, shares), as a log or
// a survey exports them.
bool writeCsv(const QString& path, int rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::string text = "id,count,price,reading,share,score,delta\n";
    std::mt19937 random(2026);
    char buffer[160];
    for (int row = 0; row < rows; ++row) {
        const unsigned a = random();
        const unsigned b = random();
        std::snprintf(buffer, sizeof buffer, "id%07d,%u,%.2f,%.4f,%.3f,%u,%.1f\n", row, a % 100000,
                      (b % 1000000) / 100.0, (a % 99991) / 9.7, (b % 1000) / 1000.0, b % 101,
                      static_cast<double>(static_cast<int>(a % 20001) - 10000) / 10.0);
        text += buffer;
        if (text.size() > (8 << 20)) {
            file.write(text.data(), static_cast<qint64>(text.size()));
            text.clear();
        }
    }
    file.write(text.data(), static_cast<qint64>(text.size()));
    return file.error() == QFileDevice::NoError;
}

double bestLoadSeconds(const QString& path, int runs, const ReadPlan& plan = {})
{
    double best = 1e30;
    const BenchSupport::QuietOutput quiet;
    for (int i = 0; i < runs; ++i) {
        auto table = std::make_unique<DataTable>();
        table->readPlan = plan;
        const auto start = std::chrono::steady_clock::now();
        table->load(path);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// The best of `runs` reads by R's data.table fread with its default threads, timed inside R;
// negative with the reason in `why` when R or data.table cannot be had.
double freadSeconds(const QString& path, int runs, QString& why)
{
    const QString rscript = QStandardPaths::findExecutable(QStringLiteral("Rscript"));
    if (rscript.isEmpty()) {
        why = QStringLiteral("Rscript is not installed (Debian's r-cran-data.table brings it)");
        return -1.0;
    }
    const QString program = QStringLiteral(
        "if (!requireNamespace('data.table', quietly = TRUE)) quit(status = 3);"
        "library(data.table); f <- commandArgs(TRUE)[1]; n <- as.integer(commandArgs(TRUE)[2]);"
        "cat(getDTthreads(), min(sapply(seq_len(n), function(i) "
        "system.time(fread(f, showProgress = FALSE))[['elapsed']])), '\\n')");
    QProcess r;
    r.start(rscript, {QStringLiteral("-e"), program, path, QString::number(runs)});
    if (!r.waitForFinished(600000) || r.exitStatus() != QProcess::NormalExit) {
        why = QStringLiteral("Rscript did not finish");
        return -1.0;
    }
    if (r.exitCode() == 3) {
        why = QStringLiteral("R's data.table is not installed (Debian's r-cran-data.table)");
        return -1.0;
    }
    const QList<QByteArray> words = r.readAllStandardOutput().simplified().split(' ');
    bool ok = false;
    const double seconds = words.value(1).toDouble(&ok);
    if (r.exitCode() != 0 || !ok) {
        why = QStringLiteral("Rscript failed: %1")
                  .arg(QString::fromLocal8Bit(r.readAllStandardError()).simplified().left(200));
        return -1.0;
    }
    std::printf("fread threads: %s\n", words.value(0).constData());
    return seconds;
}

void benchLoadVsFread()
{
    QTemporaryDir dir;
    double lowest = 1e30;
    for (const int rows : {1000000, 5000000}) {
        const QString path = dir.filePath(QStringLiteral("table-%1.csv").arg(rows));
        if (!dir.isValid() || !writeCsv(path, rows)) {
            std::printf("cannot write %s\n", qPrintable(path));
            return;
        }
        QString why;
        const double fread = freadSeconds(path, rows > 1000000 ? 2 : 3, why);
        if (fread < 0.0) {
            std::printf("skip load_vs_fread: %s\n", qPrintable(why));
            return;
        }
        const double ours = bestLoadSeconds(path, rows > 1000000 ? 2 : 3);
        // the reader walking the whole file on one thread, as it did before chunks
        const double single = bestLoadSeconds(path, 1, ReadPlan::single());
        std::printf("%d x %d CSV, %.1f MB: fread %.3f s, DataTable::load %.3f s, ratio %.2f; "
                    "on one thread %.3f s, ratio %.2f\n",
                    rows, columnsInFile, static_cast<double>(QFile(path).size()) / 1e6, fread, ours,
                    fread / ours, single, fread / single);
        lowest = std::min(lowest, fread / ours);
    }
    // the lower of the two sizes' ratios
    Benchmark::reportRatio("load_vs_fread", lowest);
}

// The highest resident memory while a table loads, over the table's cells: the pieces of the
// file, the cells and what joining them takes at once.
void benchLoadMemory()
{
    constexpr int rows = 1000000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.csv"));
    if (!dir.isValid() || !writeCsv(path, rows)) {
        std::printf("cannot write %s\n", qPrintable(path));
        return;
    }
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    BenchSupport::trimHeap();
    if (!refs.open(QIODevice::WriteOnly) || refs.write("5") != 1) {
        std::printf("skip load_memory_1m: this kernel does not reset the peak of resident "
                    "memory\n");
        return;
    }
    refs.close();
    const long before = BenchSupport::residentKiB();
    DataTable table;
    {
        const BenchSupport::QuietOutput quiet;
        table.load(path);
    }
    const long peak = BenchSupport::peakResidentKiB();
    BenchSupport::trimHeap();
    const long after = BenchSupport::residentKiB();
    const double cells = static_cast<double>(table.getRowCount()) * columnsInFile;
    std::printf("%d x %d CSV, %.1f MB: peak %.1f MB over the start, the table %.1f MB\n", rows,
                columnsInFile, static_cast<double>(QFile(path).size()) / 1e6,
                static_cast<double>(peak - before) / 1024.0,
                static_cast<double>(after - before) / 1024.0);
    Benchmark::reportRatio("load_memory_1m",
                           cells > 0.0 ? static_cast<double>(peak - before) * 1024.0 / cells : 0.0);
}

} // namespace

PLEXIMA_BENCHMARK("load_vs_fread", false, benchLoadVsFread);
PLEXIMA_BENCHMARK("load_memory_1m", false, benchLoadMemory);
