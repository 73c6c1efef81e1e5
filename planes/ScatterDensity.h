#pragma once

#include "planes/ScatterSplat.h"

#include <cstdint>
#include <vector>

// How many points each pixel of a scatter plot holds, for plots so dense that translucent points
// add up to one solid patch: each pixel is shaded by its count on a log scale, from one point to
// the most any pixel holds. A point counts in every pixel its disc covers at least half of, its
// disc laid as ScatterSplat lays it. Without OpenGL.
class ScatterDensity
{
public:
    // Above this many points "auto" shades a plot.
    static constexpr int autoAbove = 100000;
    // Whether a plot of `points` points is shaded by `choice` (PointDensity). "auto" leaves a
    // plot coloured by a column as it is: its colours were asked for.
    static bool shades(int choice, int points, bool coloured);

    ScatterDensity(int width, int height);
    void add(float x, float y, float diameter);

    int countAt(int x, int y) const;
    // The largest count; 0 before any point.
    int most() const { return highest; }
    // Where a count stands on the log scale, 0 for one point to 1 for the most; NaN for none.
    double position(int count) const;
    // The pixels points reach.
    ScatterSplat::Box touched() const;
    // The pixels of `box` as RGBA bytes, bottom row first: each pixel the sequential scale's
    // colour at its count's position, opaque; clear where no point lies.
    std::vector<std::uint8_t> rgba(const ScatterSplat::Box& box) const;
    // The counts a legend marks: the powers of ten from 1 up to the most.
    static std::vector<int> legendCounts(int most);

private:
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> counts;
    int highest = 0;
    int left = 0;
    int right = 0;
    int bottom = 0;
    int top = 0;
    // The pixels of each disc diameter's mask covered at least half, as offsets from its
    // lower-left corner; made once per diameter.
    std::vector<std::vector<int>> covered;
    std::vector<int> sizes;
};
