#pragma once

#include <cstddef>
#include <vector>

// The bytes of a file, handed out a range at a time: read from the file into a buffer of the
// caller's, so that a load holds only the pieces it works on; or from a block already in memory
// (text brought to UTF-8), without a copy. Reads never change the file's offset, so threads read
// at once.
class ChunkSource
{
public:
    // A file open for reading, of `size` bytes as it was when the load began.
    static ChunkSource file(int descriptor, std::size_t size);
    static ChunkSource memory(const char* data, std::size_t size);

    std::size_t size() const { return length; }

    // The bytes [offset, offset + count): a pointer into memory, or read into `buffer`. Null
    // when the file could not give them (it shrank, or a read failed).
    const char* bytes(std::size_t offset, std::size_t count, std::vector<char>& buffer) const;

    // The start of the line after the first line feed at or after `offset`; size() when no line
    // feed follows, or when reading failed. Read in small pieces.
    std::size_t lineStartAfter(std::size_t offset) const;

private:
    int fd = -1;
    const char* data = nullptr;
    std::size_t length = 0;
};
