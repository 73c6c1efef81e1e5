#pragma once

// The program's short diagnostic lines on standard output and standard error, flushed at once
// so that they show in a console or a pipe as they happen.
namespace Diagnostics {
void out(const char* format, ...) __attribute__((format(printf, 1, 2)));
void err(const char* format, ...) __attribute__((format(printf, 1, 2)));
} // namespace Diagnostics
