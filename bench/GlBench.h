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

// Runs `draw` into a plane's 1024 x 768 render target as a redraw sets it up: cleared, a 0 to 1
// projection, identity modelview, white. The projection is left as it was.
template <typename Draw> void drawIntoTarget(unsigned int framebuffer, Draw draw)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, 1024, 768);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0.0, 1.0, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    draw();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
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
