#include "data/ChunkSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

ChunkSource ChunkSource::file(int descriptor, std::size_t size)
{
    ChunkSource source;
    source.fd = descriptor;
    source.length = size;
    return source;
}

ChunkSource ChunkSource::memory(const char* block, std::size_t size)
{
    ChunkSource source;
    source.data = block;
    source.length = size;
    return source;
}

const char* ChunkSource::bytes(std::size_t offset, std::size_t count,
                               std::vector<char>& buffer) const
{
    if (offset > length || count > length - offset)
        return nullptr;
    if (count == 0)
        return "";
    if (data)
        return data + offset;
    buffer.resize(count);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(fd, buffer.data() + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return nullptr;
        done += static_cast<std::size_t>(got);
    }
    return buffer.data();
}

std::size_t ChunkSource::lineStartAfter(std::size_t offset) const
{
    constexpr std::size_t piece = 64 * 1024;
    std::vector<char> buffer;
    for (std::size_t at = offset; at < length; at += piece) {
        const std::size_t count = std::min(piece, length - at);
        const char* got = bytes(at, count, buffer);
        if (!got)
            return length;
        if (const auto* feed = static_cast<const char*>(std::memchr(got, '\n', count)))
            return at + static_cast<std::size_t>(feed - got) + 1;
    }
    return length;
}
