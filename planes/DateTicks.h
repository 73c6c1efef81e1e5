#pragma once

#include <QString>
#include <vector>

// Ticks on round dates for an axis of dates (seconds since 1970-01-01, no time zone): steps of
// seconds, minutes, hours, days or weeks, the first days of months, or the first days of years,
// the smallest step that gives at most a given number of steps.
namespace DateTicks {

struct Ticks
{
    std::vector<double> values;  // from a tick at or before the smallest value to one at or after
    std::vector<QString> labels; // "2026", "2026-03", "2026-12-30", "14:05"
};

// At least two ticks; a single moment gets the day before and after its own.
Ticks between(double low, double high, int maxSteps);

} // namespace DateTicks
