#pragma once

#include <QString>

class Window;

// What several benchmarks share: generated data files, resident memory, a quiet standard output.
namespace BenchSupport {

// Columns of the sample file: two text columns, the anchor, eight numbers and percentages.
constexpr int sampleColumns = 12;

// A data file of the sample's column shape with `rows` generated rows; false when it cannot be
// written.
bool writeSampleShape(const QString& path, int rows);

// Resident memory of this process in KiB.
long residentKiB();
// The highest resident memory of this process in KiB, since it began or since 5 was written to
// /proc/self/clear_refs.
long peakResidentKiB();
// Hands freed heap pages back, so resident memory shows what is held.
void trimHeap();

// Runs the event loop until the window has no load under way.
void waitForLoad(Window& window);

// Standard output goes nowhere while one of these lives.
class QuietOutput
{
public:
    QuietOutput();
    ~QuietOutput();
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    int saved = -1;
};

} // namespace BenchSupport
