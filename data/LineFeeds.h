#pragma once

#include <cstddef>
#include <cstring>

// How many line feeds lie in [begin, end): what the readers size their row arrays by before
// they split the lines.
inline std::size_t countLineFeeds(const char* begin, const char* end)
{
    std::size_t count = 0;
    while ((begin = static_cast<const char*>(
                std::memchr(begin, '\n', static_cast<std::size_t>(end - begin))))) {
        ++count;
        ++begin;
    }
    return count;
}
