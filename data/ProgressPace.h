#pragma once

#include <chrono>
#include <optional>

// Which progress reports of a long job go out: the first at once, then at most one per
// interval, counted from the last one that went out. A report that is held back is dropped,
// not kept for later; the next one carries the newer figure.
class ProgressPace
{
public:
    using Clock = std::chrono::steady_clock;

    explicit ProgressPace(std::chrono::milliseconds every);

    // True when a report made at `now` goes out; it is then the last one sent.
    bool due(Clock::time_point now);

private:
    std::chrono::milliseconds interval;
    std::optional<Clock::time_point> lastSent;
};
