#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

// Runs jobs 0 … count-1 on up to `threads` worker threads while the calling thread keeps
// hearing of progress: `poll(ended)` is called there once for each job that ends (ended = 1, 2,
// … count, whichever jobs they were) and otherwise every 20 ms with the count so far; its false
// stops the jobs not yet begun (a job under way finishes, or looks at its own stop flag). A
// job that throws (out of memory) stops the rest, and the first exception is thrown again on the
// calling thread once every worker is done.
class ChunkWorkers
{
public:
    // How many threads a load uses by default: one per core.
    static int defaultThreads();

    // False when `poll` stopped the run.
    static bool run(std::size_t count, int threads, const std::function<void(std::size_t)>& job,
                    const std::function<bool(std::size_t)>& poll);
};
