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

// Which anchor dots a map draws: "auto" shows them on a coloured map only for the rows lit or
// linked at that moment (every dot on an uncoloured one), "all" every dot, "none" none.
namespace MapDots {
enum : int { Auto = 0, All = 1, None = 2 };
// As the panel and view files write them: "auto", "all", "none".
inline const char* name(int dots)
{
    return dots == All ? "all" : dots == None ? "none" : "auto";
}
} // namespace MapDots

// How a colour column's values become colours: along a continuous scale, or in classes holding
// equal numbers of rows (quantiles), of equal width, or cut at natural breaks.
namespace ColourClassing {
enum : int { Continuous = 0, Quantiles = 1, EqualIntervals = 2, NaturalBreaks = 3 };
constexpr int fewestClasses = 3;
constexpr int mostClasses = 9;
constexpr int defaultClasses = 5;
// As the panel and view files write them: "continuous", "quantiles", "equal intervals",
// "natural breaks".
inline const char* name(int classing)
{
    switch (classing) {
    case Quantiles:
        return "quantiles";
    case EqualIntervals:
        return "equal intervals";
    case NaturalBreaks:
        return "natural breaks";
    default:
        return "continuous";
    }
}
} // namespace ColourClassing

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
    // How the colour column's values are cut into colours (ColourClassing), and into how many
    // classes when they are.
    int classing = ColourClassing::Continuous;
    int classes = ColourClassing::defaultClasses;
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
    // A map's anchor dots (MapDots).
    int dots = MapDots::Auto;
    // The text column a chart's items are named by in their labels and tool tips; -1 for the
    // kind's own.
    int labelColumn = -1;
    // A scatter plot's shading by density (PointDensity).
    int density = PointDensity::Auto;

    bool isDefault() const { return *this == PlaneStyle{}; }
    friend bool operator==(const PlaneStyle& a, const PlaneStyle& b)
    {
        return a.colourColumn == b.colourColumn && a.classing == b.classing &&
               a.classes == b.classes && a.sort == b.sort && a.showCount == b.showCount &&
               a.showBottom == b.showBottom && a.dots == b.dots && a.labelColumn == b.labelColumn &&
               a.density == b.density && a.bins == b.bins && a.logAxis == b.logAxis &&
               a.aggregate == b.aggregate;
    }
};
