#pragma once

#include "common/Point3.h"

#include <QString>
#include <vector>

class DataTable;

// Where the bars of a bar chart stand, in plane units, and which bar lies under a point. Kept
// apart from the drawing so that it is checked without OpenGL.
struct BarLayout
{
    // The title "column" of a chart whose bars are titled by their row numbers, 1 up: for a
    // table without a text column.
    static constexpr int rowNumberTitle = -1;
    // The most bars a chart has room for, each at least two texels wide with its gap: a table of
    // more rows is offered its top so many by default.
    static constexpr int mostBarsShown = 200;

    float barWidth = 0.0f;
    float maxBarHeight = 0.83f;
    float barGap = 0.005f;
    float leftMargin = 0.05f;
    float bottomMargin = 0.12f;
    float maxValue = 0.0f;

    // n bars and n - 1 gaps fill 0.05 to 0.945; 0 when there are no rows.
    static float widthFor(int rowCount);
    // 0.005 between bars, until 180 or more gaps would leave no room for the bars themselves:
    // then the bars stand side by side without gaps.
    static float gapFor(int rowCount);
    // 100 for a percent column; otherwise the largest value, starting from 0, so a column of
    // values of 0 or below gives 0. Values that are not finite are left out.
    static float maxValueOf(const DataTable& table, int valueColumn);
    // The label written at a grid line: which 1, 2, 3, 4 for a half, all, a quarter and three
    // quarters of maxValue; per-cent words when maxValue is exactly 100.
    static QString gridLabel(float maxValue, int which);
    // Labels of neighbouring bars stand at two heights: 0.08 for even rows, 0.1 for odd ones.
    static float labelHeight(int row);

    // Height of the bar of a value; 0 while maxValue is 0 or the value is not finite, so a
    // degenerate column never puts infinities into the drawing.
    float barHeight(float value) const;
    // The y of a bar's anchor: half its height up. A missing value (not a number) has no bar and
    // no anchor: NaN.
    float anchorY(float value) const;
    // One anchor per row, on the bar's middle line at half its height.
    std::vector<Point3> anchors(const DataTable& table, int valueColumn) const;
    // How far up a row's place is hit, from its anchor's y: the top of its bar, or for a
    // missing value the top of the gap it leaves (a full bar's height).
    float top(float anchorY) const;
    // The row whose bar contains (u, v), or -1: left edge and base line included, right edge and
    // top excluded, so a bar of height 0 or below is never hit. The gap of a missing value is
    // hit over the height of a full bar, so that hovering it says what is missing.
    int hitTest(const std::vector<Point3>& anchors, float u, float v) const;
};
