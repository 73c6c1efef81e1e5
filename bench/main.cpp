#include "Benchmark.h"

#include "view/GLWidget.h"

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstring>

namespace Benchmark {

std::vector<Entry>& registry()
{
    static std::vector<Entry> entries;
    return entries;
}

void reportRatio(const char* name, double value)
{
    std::printf("ratio %s %.3f\n", name, value);
    std::fflush(stdout);
}

} // namespace Benchmark

// plexima-bench [name...]: runs the named benchmarks, or all of them.
int main(int argc, char* argv[])
{
    GLWidget::setDefaultSurfaceFormat();
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    int ran = 0;
    for (const Benchmark::Entry& entry : Benchmark::registry()) {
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
        std::fprintf(stderr, "no benchmark ran\n");
        return 1;
    }
    return 0;
}
