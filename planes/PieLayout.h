#pragma once

#include "common/Point3.h"
#include "planes/RowItems.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class DataTable;

class DataTable;

// The angles, anchors, outline vertices, legend texts and hit test of a pie chart, in plane
// units and degrees counted counter-clockwise from +x. The pie is the ellipse about (0.5, 0.5)
// with radii 0.25 and 0.33, a circle on the 4:3 plane. Kept apart from the drawing so that it is
// checked without OpenGL.
//
// A pie whose total is 0 (or not a finite number) is empty: every slice has angle 0, its anchor
// is the centre, and nothing is hit. Any other total, a negative one included, shares the circle
// out by sum / total.
struct PieLayout
{
    static constexpr float centreX = 0.5f;
    static constexpr float centreY = 0.5f;
    static constexpr float radiusX = 0.25f;
    static constexpr float radiusY = 0.33f;

    PieLayout(std::vector<float> sums, float total);

    // The sum of each listed column over all rows, in list order, and their total; text cells
    // and cells a short row lacks count as 0, missing values (not a number) not at all.
    static void columnSums(const DataTable& table, const std::vector<int>& columns,
                           std::vector<float>& sums, float& total);

    // Each row's slice, where its links end: the slice (position in `columns`) of its first
    // largest value; a row with no value above 0 is in slice 0, and a row whose values are all
    // missing (not a number) in none.
    static RowItems rowSlices(const DataTable& table, const std::vector<int>& columns);

    bool isEmpty() const { return empty; }
    int sliceCount() const { return static_cast<int>(sums.size()); }
    float angle(int slice) const;
    float start(int slice) const; // S(j): the angles of the slices before
    float end(int slice) const;   // E(j): S(j) + A(j), exactly 360 for the last slice
    // On the slice's middle line at half the radius.
    Point3 anchor(int slice) const;
    std::vector<Point3> anchors() const;
    // The slice's share in per cent as the legend writes it: six significant digits, no trailing
    // zeros ("25", "33.3333", "0" for an empty pie).
    QString shareText(int slice) const;

    // The slice drawing's steps and whole-degree start and end, as truncated from the angles;
    // steps is capped at 180 (one rim point per 2 degrees of a full circle).
    int steps(int slice) const;
    int startDegrees(int slice) const;
    int endDegrees(int slice) const;

    // The point on the rim at an angle.
    static Point3 rim(float degrees);
    // The centre, the rim at start, start + 2, ..., the last at end, and the centre again.
    static std::vector<Point3> sliceVertices(int steps, int startDegrees, int endDegrees);
    // The slice under (u, v), or -1: the first slice whose end lies beyond the click's angle,
    // when the click lies strictly inside the pie's box towards that angle (a click on either
    // axis through the centre hits nothing).
    int hitTest(float u, float v) const;

    // Slice colours: for each group of eight slices (one more group than sliceCount / 8 fills),
    // two values a, b from `random` modulo 255, moved 100 apart when closer than 20, and the
    // eight colours of colourSet(a, b).
    static std::vector<QColor> colours(int sliceCount, const std::function<int()>& random);
    // A seed for colours() that depends only on the pie's columns, by name and position, so the
    // same columns of the same file get the same colours in every run.
    static std::uint32_t colourSeed(const DataTable& table, const std::vector<int>& columns);
    static void separate(int a, int& b);
    static std::vector<QColor> colourSet(int a, int b);

    std::vector<float> sums;
    float total = 0.0f;

private:
    bool empty = true;
    // S(j) and E(j) of every slice, summed once so that each question about a slice is answered
    // in constant time: a pie of many slices costs in proportion to its slices.
    std::vector<float> starts;
    std::vector<float> ends;
};
