/*
 * Measures seconds since the last start, read from a replaceable clock function or the steady
 * clock.
 */
#include "view/FrameTimer.h"

#include <chrono>

// source is still empty here, so this start time comes from the steady clock; after setting a
// source, call start() again.
FrameTimer::FrameTimer()
{
    start();
}

double FrameTimer::now() const
{
    if (source)
        return source();
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void FrameTimer::start()
{
    running = true;
    startTime = stopTime = now();
}

float FrameTimer::elapsed() const
{
    return static_cast<float>(running ? now() - startTime : stopTime - startTime);
}
