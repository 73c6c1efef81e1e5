#pragma once

#include "common/Point3.h"

#include <vector>

// Where the bars of a chart that aggregates rows stand on its plane, in plane units: one bar per
// bin or group side by side over the plot area, each as high as its value on the axis. The axis
// runs from 0 (or below, for negative values) to a round value at or above the largest; a log
// axis runs from 0.5 to the power of ten at or above the largest value, and a value below 0.5
// has no height. A value that is not a number has no bar. Without OpenGL.
class BinBars
{
public:
    static constexpr float left = 0.1f;
    static constexpr float right = 0.97f;
    static constexpr float bottom = 0.14f;
    static constexpr float top = 0.88f;
    static constexpr int tickSteps = 5;

    BinBars() = default;
    BinBars(std::vector<double> values, bool logAxis);

    int count() const { return static_cast<int>(values.size()); }
    double value(int bar) const;
    bool logAxis() const { return log; }
    double axisLow() const { return low; }
    double axisHigh() const { return high; }

    float barWidth() const;
    float barLeft(int bar) const;
    // The v of a value on the axis, clamped to the plot area.
    float valueV(double value) const;
    // Where the bars stand: the axis at 0 (or at its low end on a log axis).
    float baseV() const;
    // The bar's top (its bottom for a negative value); baseV for no bar.
    float topV(int bar) const;
    // The middle of the bar: where links end.
    Point3 anchor(int bar) const;
    std::vector<Point3> anchors() const;
    // The bar whose column of the plot area holds (u, v), or -1.
    int hitTest(float u, float v) const;
    // The bars that reach into the box (corners in any order), ascending; a bar of no height
    // reaches as far as a pixel above its base.
    std::vector<int> itemsIn(float u0, float v0, float u1, float v1) const;
    // The axis ticks: round values (powers of ten on a log axis), and the step they are written at.
    std::vector<double> ticks() const;
    double tickStep() const;

private:
    std::vector<double> values;
    bool log = false;
    double low = 0.0;
    double high = 1.0;
};
