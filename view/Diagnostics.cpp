/*
 * Forwards printf-style arguments through a va_list to vfprintf, adding no newline, and flushes
 * the stream before returning; each function serves one stream.
 */
#include "view/Diagnostics.h"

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

} // namespace Diagnostics
