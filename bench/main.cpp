/*
 * Runs the registered benchmarks, all or by name, or measures how one data file loads. Help and
 * the load are settled before a QApplication exists; the benchmarks run after it is made, in
 * registry order. The exit code is 1 when the load fails or no benchmark ran, otherwise 0.
 */
#include "Benchmark.h"

#include "BenchSupport.h"

#include "data/DataTable.h"
#include "view/GLWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <clocale>
#include <cstdio>
#include <cstring>

namespace Benchmark {

std::vector<Entry>& registry()
{
    // Built on the first call, so static initializers in other sources can add entries whatever
    // order they run in.
    static std::vector<Entry> entries;
    return entries;
}

void reportRatio(const char* name, double value)
{
    std::printf("ratio %s %.3f\n", name, value);
    std::fflush(stdout);
}

} // namespace Benchmark

namespace {

// One file through DataTable: its size, the load time and what a cell costs in memory.
int loadOne(const char* path)
{
    BenchSupport::trimHeap();
    const long before = BenchSupport::residentKiB();
    DataTable table;
    QElapsedTimer clock;
    clock.start();
    if (!table.load(QString::fromLocal8Bit(path))) {
        std::fprintf(stderr, "%s\n", qPrintable(table.lastMessage));
        return 1;
    }
    const double ms = static_cast<double>(clock.nsecsElapsed()) * 1e-6;
    // The clock has been read by now, which keeps the trim out of the load time, and the table is
    // still alive, so the difference counts what it holds.
    BenchSupport::trimHeap();
    const long after = BenchSupport::residentKiB();
    const double cells = static_cast<double>(table.getRowCount()) *
                         static_cast<double>(table.getColumnTypes().size());
    std::printf("rows %d\n", table.getRowCount());
    std::printf("columns %zu\n", table.getColumnNames().size());
    std::printf("load %.1f ms\n", ms);
    // Growth of 8192 KiB over 1,000,000 cells prints 8.4; a table without cells prints 0.0 instead
    // of dividing by zero.
    std::printf("resident bytes per cell %.1f\n",
                cells > 0.0 ? static_cast<double>(after - before) * 1024.0 / cells : 0.0);
    return 0;
}

} // namespace

// plexima-bench [name...]: runs the named benchmarks, or all of them.
// plexima-bench --load FILE: loads one data file and prints its size, load time and memory.
// plexima-bench --help: the usage and the benchmarks' names.
int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("usage: plexima-bench [NAME...]    runs the named benchmarks, or all of "
                        "them\n"
                        "       plexima-bench --load FILE  loads one data file and prints its "
                        "size, load time and memory\n"
                        "       plexima-bench --help       this text\n\n"
                        "Each benchmark ends with a line \"ratio <name> <value>\". The "
                        "benchmarks:\n");
            for (const Benchmark::Entry& entry : Benchmark::registry())
                std::printf("  %s%s\n", entry.name.c_str(), entry.needsGl ? " (OpenGL)" : "");
            return 0;
        }
    }
    // Takes exactly one file. With any other count, "--load" is compared with the benchmark names
    // like every other argument.
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0) {
        std::setlocale(LC_NUMERIC, "C");
        return loadOne(argv[2]);
    }
    GLWidget::setDefaultSurfaceFormat();
    QApplication app(argc, argv);
    // On Unix, QApplication takes the locale from the environment, so this must follow it; a
    // decimal comma would otherwise turn "ratio x 1.500" into "ratio x 1,500".
    std::setlocale(LC_NUMERIC, "C");

    int ran = 0;
    for (const Benchmark::Entry& entry : Benchmark::registry()) {
        // A name given twice still runs its benchmark once, and an unknown name goes unnoticed as
        // long as another one matches.
        bool wanted = argc <= 1;
        for (int i = 1; i < argc; ++i)
            wanted = wanted || entry.name == argv[i];
        if (!wanted)
            continue;
        std::printf("== %s\n", entry.name.c_str());
        std::fflush(stdout);
        entry.run();
        ++ran;
    }
    if (ran == 0) {
        std::fprintf(stderr, "no benchmark ran; plexima-bench --help lists them\n");
        return 1;
    }
    return 0;
}
