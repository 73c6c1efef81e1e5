#include "common/Diagnostics.h"

#include <cstdarg>
#include <cstdio>

namespace Diagnostics {

void out(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fflush(stdout);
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

WarningCapture::WarningCapture() : outer(innermost)
{
    innermost = this;
}

WarningCapture::~WarningCapture()
{
    innermost = outer;
}

} // namespace Diagnostics
