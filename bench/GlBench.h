#pragma once

#include "common/OpenGL.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

class GLWidget;

// What the OpenGL benchmarks share: a shown view with its context current, and wall times
// fenced by glFinish so that the driver's queued work is counted where it was asked for.
namespace GlBench {

// A 1024 x 768 view whose scene exists, its context current; null without OpenGL.
std::unique_ptr<GLWidget> openView();

template <typename Work> double timed(Work work)
{
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    work();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Median wall time of `runs` calls of `work`.
template <typename Work> double medianTime(int runs, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(timed(work));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace GlBench
