#pragma once

#include <limits>

// Where a bar chart's labels go: each starts at its bar's left edge in one of two lanes (two
// heights under the base line), and is drawn only where it keeps clear of the label before it in
// that lane. A label tries its own lane first (bars alternate between them) and then the other;
// where neither has room it is left out, and hovering its bar still tells it.
class BarLabelLanes
{
public:
    // Space kept between two labels in a lane, in plane units (two texels).
    static constexpr float spacing = 2.0f / 1024.0f;

    // The lane a label from x of `width` is drawn in (0 the lower, 1 the upper), or -1 for none.
    // Labels are placed from left to right.
    int place(float x, float width, int preferred);

private:
    float laneEnd[2] = {-std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()};
};
