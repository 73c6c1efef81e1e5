#pragma once

#include <cstddef>
#include <cstdint>

// How a load splits its file: how many threads read it and how large its chunks are. The
// default reads on every core in chunks sized by the file; `single()` reads the whole file at
// once on one thread, the reader the chunked one is compared with.
struct ReadPlan
{
    int threads = 0;            // 0: one per core
    std::size_t chunkBytes = 0; // 0: from the file's size and the threads

    static ReadPlan single() { return {1, SIZE_MAX}; }

    int threadCount() const;
    // The chunk size for `bytes` of rows: a few chunks per thread, so that a slow one does not
    // hold the others up, small enough that the chunks in work stay a small part of the table.
    std::size_t chunkFor(std::size_t bytes) const;
};
