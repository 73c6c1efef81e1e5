#pragma once

#include <QStringList>

// The program's short diagnostic lines on standard output and standard error, flushed at once
// so that they show in a console or a pipe as they happen.
//
// Some lines start with their line feed ("\nload map/x.tga"), others end with it ("4 rows\n").
// A line that ends with one and follows a line left open starts on a line of its own.
namespace Diagnostics {
void out(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Ends the line a message left open on standard output, if any, so that what is written next
// starts a line.
void endLine();
void err(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A warning for the user: written on standard output like the other lines, and kept by the
// innermost WarningCapture of this thread, so the command that caused it can show it.
void warn(const QString& line);

// Collects the warnings raised on this thread while it lives.
class WarningCapture
{
public:
    WarningCapture();
    ~WarningCapture();
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    QStringList lines;

private:
    WarningCapture* outer;
};
} // namespace Diagnostics
