#include "data/ReadPlan.h"

#include "data/ChunkWorkers.h"

#include <algorithm>

int ReadPlan::threadCount() const
{
    return threads > 0 ? threads : ChunkWorkers::defaultThreads();
}

std::size_t ReadPlan::chunkFor(std::size_t bytes) const
{
    if (chunkBytes > 0)
        return chunkBytes;
    constexpr std::size_t smallest = 64 * 1024;
    constexpr std::size_t largest = 4 << 20;
    const std::size_t share = bytes / (static_cast<std::size_t>(threadCount()) * 8);
    return std::clamp(share, smallest, largest);
}
