#pragma once

#include "common/Point3.h"

#include <vector>

// Links gathered by the screen: links whose ends fall in the same small cell of the view's
// pixels on both planes are drawn as one curve, so a frame draws as many curves as there are
// cells the links join, not one per row. The curve of a cell pair is that of its first link in
// link order, drawn wider the more rows it carries; a curve of one link is drawn as ever.
// Without OpenGL.
namespace LinkCells {

// The view a frame draws into: its world-to-clip matrix (projection times modelview,
// column-major) and its viewport in pixels.
struct Screen
{
    float clip[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

// The pixel of a world point, false when it is behind the eye or not finite.
bool toPixel(const Screen& screen, const Point3& p, float& px, float& py);

// The links of one pair as cells gather them.
struct Merged
{
    // The links drawn, indices into the pair's links: the first of each cell pair, ordered by
    // how many rows they carry (by width, then link order).
    std::vector<int> drawn;
    // How many links each drawn one stands for, in the order of `drawn`.
    std::vector<int> rows;
    // The side of the cells in pixels; 0 when nothing was merged.
    int cell = 0;
    // True when some curve stands for more than one link.
    bool any() const { return cell > 0; }
};

// The smallest cell, in pixels, and the largest one tried when the links still join too many
// cell pairs.
constexpr int smallestCell = 2;
constexpr int largestCell = 64;

// Gathers the links from first[i] to second[i]. `group` (may be null) keeps links of different
// groups apart (links bundled along different ropes). Cells start at smallestCell and double
// until the links join at most `maxCurves` cell pairs (or the cells reach largestCell). A link
// with an end off the screen's projection (behind the eye, not finite) is its own curve. When no
// cell pair holds two links, nothing is merged (`cell` is 0) and the links are drawn as ever.
Merged merge(const std::vector<Point3>& first, const std::vector<Point3>& second,
             const std::vector<int>* group, const Screen& screen, int maxCurves);

// The line width of a curve that stands for `rows` links: 1.2 pixels for one, as every link is
// drawn, growing with the rows' base-2 logarithm in steps, up to 7 pixels.
float lineWidth(int rows);
// The step of lineWidth a count falls in: 0 for one row.
int widthStep(int rows);
constexpr int widthSteps = 8;

} // namespace LinkCells
