#include "BenchSupport.h"

#include "../tests/ResidentMemory.h"

#include "app/Window.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <random>
#include <string>
#include <unistd.h>

namespace BenchSupport {

bool writeSampleShape(const QString& path, int rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::printf("cannot write %s\n", qPrintable(path));
        return false;
    }
    std::string text = "state;short;x;y;population;income;illiteracy;life exp;murder;hs grad;"
                       "frost;area\n"
                       "string;string;float;float;float;float;percent;float;float;percent;float;"
                       "float\n";
    // The fixed seed makes repeated runs of one build write the same rows.
    std::mt19937 random(4242);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    char buffer[256];
    for (int row = 0; row < rows; ++row) {
        std::snprintf(
            buffer, sizeof buffer, "Region %d;R%d;%.7f;%.7f;%d;%d;%.1f;%.2f;%.1f;%.1f;%d;%d\n", row,
            row, unit(random), unit(random), 200 + static_cast<int>(unit(random) * 20000),
            3000 + static_cast<int>(unit(random) * 3000), 0.5 + unit(random) * 2.5,
            67.0 + unit(random) * 6.0, 1.0 + unit(random) * 14.0, 37.0 + unit(random) * 30.0,
            static_cast<int>(unit(random) * 190), 1000 + static_cast<int>(unit(random) * 500000));
        text += buffer;
        // Text goes out in pieces of just over 8 MiB, so a million rows never sit in memory as one
        // string.
        if (text.size() > (8 << 20)) {
            file.write(text.data(), static_cast<qint64>(text.size()));
            text.clear();
        }
    }
    file.write(text.data(), static_cast<qint64>(text.size()));
    return file.error() == QFileDevice::NoError;
}

long residentKiB()
{
    return ResidentMemory::kiB();
}

long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void trimHeap()
{
    malloc_trim(0);
}

void waitForLoad(Window& window)
{
    // One pass runs before the first check, so events already queued are handled even when no load
    // is under way.
    QApplication::processEvents();
    while (window.loadRunning())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QuietOutput::QuietOutput()
{
    // Text buffered before this point belongs on the real output, so it is flushed before the
    // descriptor changes.
    std::fflush(stdout);
    saved = dup(1);
    const int sink = open("/dev/null", O_WRONLY);
    if (sink >= 0) {
        dup2(sink, 1);
        close(sink);
    }
}

QuietOutput::~QuietOutput()
{
    // What was printed meanwhile may still be buffered; flushing it before the restore sends it to
    // the sink.
    std::fflush(stdout);
    if (saved >= 0) {
        dup2(saved, 1);
        close(saved);
    }
}

} // namespace BenchSupport
