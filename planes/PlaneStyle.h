#pragma once

// How a plane's items are ordered when a chart can sort them.
namespace BarSort {
enum : int { AsInFile = 0, Ascending = 1, Descending = 2 };
}

// What a chart that aggregates rows shows of each group: how many rows it has, or the sum or the
// mean of a column of numbers over them.
namespace Aggregate {
enum : int { Count = 0, Sum = 1, Mean = 2 };
}

// Whether a scatter plot shades each pixel by how many points it holds: above a number of
// points ("auto"), always ("on") or never ("off").
namespace PointDensity {
enum : int { Auto = 0, Shaded = 1, Points = 2 };
}

// What a plane request chooses beyond its columns and placement. Every field at its default
// gives the plane of a request that chooses nothing.
struct PlaneStyle
{
    // The column whose values colour the items (a map's regions, a chart's bars); -1 for the
    // kind's own colours.
    int colourColumn = -1;
    // A bar chart's order (BarSort), and how many bars it shows: 0 for all, else the showCount
    // largest values, or the smallest with showBottom.
    int sort = BarSort::AsInFile;
    int showCount = 0;
    bool showBottom = false;
    // A histogram's bin count (0 for its own, HistogramBins::defaultBins) and whether its counts
    // stand on a log axis; what a bar chart by group shows of each group (Aggregate).
    int bins = 0;
    bool logAxis = false;
    int aggregate = Aggregate::Count;
    // A scatter plot's shading by density (PointDensity).
    int density = PointDensity::Auto;

    bool isDefault() const
    {
        return colourColumn < 0 && sort == BarSort::AsInFile && showCount == 0 && !showBottom &&
               bins == 0 && !logAxis && aggregate == Aggregate::Count &&
               density == PointDensity::Auto;
    }
    friend bool operator==(const PlaneStyle& a, const PlaneStyle& b)
    {
        return a.colourColumn == b.colourColumn && a.sort == b.sort && a.showCount == b.showCount &&
               a.showBottom == b.showBottom && a.bins == b.bins && a.logAxis == b.logAxis &&
               a.aggregate == b.aggregate && a.density == b.density;
    }
};
