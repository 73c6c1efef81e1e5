#pragma once

#include <functional>

// The frame clock: seconds on a monotonic clock, as 64-bit floats.
class FrameTimer
{
public:
    FrameTimer();

    void start();
    // Seconds since the last start while running.
    float elapsed() const;

    double startTime = 0.0;
    double stopTime = 0.0;
    bool running = false;
    // Where the seconds come from; the steady clock when empty. Tests set a clock of their own.
    std::function<double()> source;

private:
    double now() const;
};
