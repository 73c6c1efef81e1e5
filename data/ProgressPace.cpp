/*
 * Keeps only the time of the last accepted report; refusals leave it unchanged.
 */
#include "data/ProgressPace.h"

ProgressPace::ProgressPace(std::chrono::milliseconds every) : interval(every) {}

bool ProgressPace::due(Clock::time_point now)
{
    if (lastSent && now - *lastSent < interval)
        return false;
    lastSent = now;
    return true;
}
