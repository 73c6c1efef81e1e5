#pragma once

#include <QString>
#include <vector>

// Axis and legend ticks at round numbers: multiples of 1, 2 or 5 times a power of ten, so a
// reader can take values off a scale at a glance.
struct RoundTicks
{
    // The smallest round step that cuts [low, high] into at most `maxSteps` steps; 0 for an
    // empty or not finite range.
    static double step(double low, double high, int maxSteps);
    // The multiples of `step` from low to high, both ends included where they are multiples.
    static std::vector<double> within(double low, double high, int maxSteps);
    // The first multiple of step(low, high, maxSteps) at or above `high`: where an axis from
    // `low` ends so that its last tick is round.
    static double roundUp(double low, double high, int maxSteps);
    // A tick written as briefly as its step allows: 0.25, 40, 1500, 2.5M (millions and more
    // with a suffix, so legends stay short).
    static QString label(double value, double step);
};
