/*
 * Formats messages and flushes them at once. out and endLine share lineOpen under one mutex, so
 * lines from different threads do not mix; warn prints through out, then adds the line to its own
 * thread's innermost capture.
 */
#include "common/Diagnostics.h"

#include <QByteArray>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace Diagnostics {

namespace {
// Lines come from the window's thread and from the loader's.
std::mutex outMutex;
// The last message on standard output did not end its line.
bool lineOpen = false;
} // namespace

void out(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Measuring the length uses up args, so the writing pass needs its own copy.
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    QByteArray line(length > 0 ? length : 0, Qt::Uninitialized);
    if (length > 0)
        std::vsnprintf(line.data(), size_t(length) + 1, format, again);
    va_end(again);
    if (line.isEmpty())
        return;
    const std::lock_guard<std::mutex> lock(outMutex);
    // After "load a", the message "4 rows\n" gets a line feed first, while "\nload b" brings its
    // own.
    if (lineOpen && !line.startsWith('\n'))
        std::fputc('\n', stdout);
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
    lineOpen = !line.endsWith('\n');
}

void endLine()
{
    const std::lock_guard<std::mutex> lock(outMutex);
    if (lineOpen)
        std::fputc('\n', stdout);
    std::fflush(stdout);
    lineOpen = false;
}

void err(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fflush(stderr);
}

namespace {
thread_local WarningCapture* innermost = nullptr;
}

void warn(const QString& line)
{
    out("%s\n", line.toLocal8Bit().constData());
    if (innermost)
        innermost->lines.append(line);
}

// Captures form a stack through outer, so they must end in reverse order, on the thread that made
// them.
WarningCapture::WarningCapture() : outer(innermost)
{
    innermost = this;
}

WarningCapture::~WarningCapture()
{
    innermost = outer;
}

} // namespace Diagnostics
