#pragma once

#include "common/Point3.h"

#include <QString>
#include <vector>

class DataTable;

// One axis of a scatter plot: the range it shows, whether it is logarithmic, and its ticks.
// Positions along it run from 0 at the low end to 1 at the high end.
struct ScatterAxis
{
    // On a log axis `low`, `high` and the ticks are powers of ten (their exponents); on a linear
    // one they are values.
    bool logarithmic = false;
    double low = 0.0;
    double high = 1.0;
    std::vector<double> ticks;
    std::vector<QString> labels;

    // The axis for the finite values among `values`: a log axis when they are all above 0 and
    // span more than three decades (the largest over a thousand times the smallest), else a
    // linear one. A linear axis runs from a tick at or below the smallest value to one at or
    // above the largest, ticks a step of 1, 2 or 5 times a power of ten apart, so 0 is a tick
    // whenever the range spans it. No finite value gives 0 to 1; a single one a range about it.
    static ScatterAxis fromValues(const std::vector<float>& values, bool percent = false);
    // The axis for dates (seconds since 1970): linear, its ticks on round dates (DateTicks).
    static ScatterAxis fromDates(const std::vector<float>& values);

    // The step between linear ticks for a range of `span`: 1, 2 or 5 times a power of ten,
    // the smallest that gives at most `maxSteps` steps.
    static double niceStep(double span, int maxSteps);
    // A tick's text on an axis whose largest tick is `largest` (in size): thousands, millions
    // and billions written as k, M and G from 10,000 on; as many decimals as the step needs
    // then; "%" after a percent column's. 0 is "0".
    static QString tickLabel(double value, double step, double largest, bool percent);

    // Where `value` lies along the axis, 0 to 1 over the range; NaN for a value that is not
    // finite, or not above 0 on a log axis.
    double fraction(float value) const;
};

// Where a scatter plot's axes, ticks and points lie in plane units (the plane's 1024 x 768
// texture from 0 to 1 either way) and which point lies under a spot. Kept apart from the drawing
// so that it is checked without OpenGL.
struct ScatterLayout
{
    // No size column: every point is drawn alike.
    static constexpr int noSize = -1;

    // The plot's frame: the x axis runs along its bottom, the y axis up its left side.
    static constexpr float plotLeft = 0.12f;
    static constexpr float plotRight = 0.96f;
    static constexpr float plotBottom = 0.15f;
    static constexpr float plotTop = 0.89f;
    // Point diameters in texture pixels, from the smallest to the largest value of a size column.
    static constexpr float smallestSize = 4.0f;
    static constexpr float largestSize = 26.0f;

    int xColumn = -1;
    int yColumn = -1;
    int sizeColumn = noSize;
    ScatterAxis x;
    ScatterAxis y;
    // The size values of the rows that get a point span sizeLow to sizeHigh.
    float sizeLow = 0.0f;
    float sizeHigh = 0.0f;
    // Every point's diameter in pixels without a size column, and every point's opacity.
    float pointSize = 6.0f;
    float alpha = 0.75f;

    // The layout of a plot of `table`; its axes and sizes span the values of the rows that get a
    // point.
    static ScatterLayout make(const DataTable& table, int xColumn, int yColumn,
                              int sizeColumn = noSize);

    // Smaller and fainter points as the rows grow, so that a dense cloud shows its density
    // rather than a solid patch.
    static float pointSizeFor(int rows);
    static float alphaFor(int rows);

    // The plane-unit spot of values on the axes; NaN x and y when either is left out.
    Point3 place(float xValue, float yValue) const;
    // The row's point: its x and y values placed, NaN x and y for a row left out (a missing or
    // infinite value in x, y or the size column).
    Point3 point(const DataTable& table, int row) const;
    // The row's diameter in pixels: pointSize without a size column; NaN when its size value is
    // missing. Areas grow with the value, from smallestSize at sizeLow to largestSize at
    // sizeHigh.
    float diameter(const DataTable& table, int row) const;
    // Where tick `tick` stands: its u along the x axis, its height along the y axis.
    float xTickAt(size_t tick) const;
    float yTickAt(size_t tick) const;

    // The points in the order they are laid, x and y in plane units one after the other: the
    // largest first, so that small ones lie on top; rows of one diameter keep their order and
    // follow each other as one batch. Rows left out have none.
    struct Batch
    {
        float diameter = 0.0f;
        int first = 0;
        int count = 0;
    };
    // With `rows`, the row of each point too, in the same order.
    void vertices(const DataTable& table, std::vector<float>& xy, std::vector<Batch>& batches,
                  std::vector<int>* rows = nullptr) const;

    // The row whose point covers (u, v), or -1: the nearest one whose disc, widened to at least
    // four pixels' radius, holds the spot; of points at the same distance, the one drawn last.
    int hitTest(const DataTable& table, float u, float v) const;
};
