#include "planes/ColourScale.h"

#include "data/DataTable.h"
#include "planes/ColourClasses.h"
#include "planes/PlaneStyle.h"
#include "planes/RoundTicks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

using Rgb = std::array<unsigned char, 3>;

// The sequential scale at 0, 0.1, ..., 1: the published control points of the perceptually
// uniform "viridis" map (CC0), whose lightness rises evenly and which stays ordered for
// red-green and blue-yellow colour blindness.
constexpr std::array<Rgb, 11> sequential{{{68, 1, 84},
                                          {72, 36, 117},
                                          {65, 68, 135},
                                          {53, 95, 141},
                                          {42, 120, 142},
                                          {33, 145, 140},
                                          {34, 168, 132},
                                          {68, 191, 112},
                                          {122, 209, 81},
                                          {189, 223, 38},
                                          {253, 231, 37}}};

// The diverging scale at 0, 0.1, ..., 1: the eleven-class red-blue scheme of the published
// cartographic colour schemes (ColorBrewer "RdBu", Apache 2.0), blue for the negative end,
// marked there as safe for colour-blind readers.
constexpr std::array<Rgb, 11> diverging{{{5, 48, 97},
                                         {33, 102, 172},
                                         {67, 147, 195},
                                         {146, 197, 222},
                                         {209, 229, 240},
                                         {247, 247, 247},
                                         {253, 219, 199},
                                         {244, 165, 130},
                                         {214, 96, 77},
                                         {178, 24, 43},
                                         {103, 0, 31}}};

// Blends linearly between the two entries around the position, channel by channel. In the
// sequential table 0.25 gives t = 2.5, so entries 2 and 3 mix half and half: (65, 68, 135) and
// (53, 95, 141) become (59, 82, 138).
QColor interpolate(const std::array<Rgb, 11>& table, double position)
{
    const double t = std::clamp(position, 0.0, 1.0) * 10.0;
    // Capped at 9 so that below + 1 stays inside the table: position 1 gives t = 10, hence entry 9
    // with f = 1, which is exactly entry 10.
    const auto below = static_cast<size_t>(std::min(9.0, std::floor(t)));
    const double f = t - static_cast<double>(below);
    const Rgb& a = table[below];
    const Rgb& b = table[below + 1];
    const auto mix = [f](unsigned char x, unsigned char y) {
        return static_cast<int>(std::lround(x + (y - x) * f));
    };
    return QColor(mix(a[0], b[0]), mix(a[1], b[1]), mix(a[2], b[2]));
}

} // namespace

// The bounds may come in either order. Members initialise in the order the class declares them, so
// lowest and highest must stay declared before scaleKind, which reads them. A range that only
// touches zero, such as 0 to 8, is sequential.
ColourScale::ColourScale(double low, double high)
    : lowest(std::min(low, high)), highest(std::max(low, high)),
      valid(std::isfinite(low) && std::isfinite(high)),
      scaleKind(lowest < 0.0 && highest > 0.0 ? Kind::Diverging : Kind::Sequential)
{
}

ColourScale ColourScale::forColumn(const DataTable& table, int column)
{
    // The inverted infinite range lets the first accepted value set both bounds. It stays inverted
    // when no cell qualifies, which is how the return below recognises a column without values.
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    for (int row = 0; row < table.getRowCount(); ++row) {
        const int type = table.getType(row, column);
        if (type != ColumnType::Float && type != ColumnType::Percent)
            continue;
        const double value = table.getValue(row, column);
        // An infinite cell would become a bound, and the constructor would then mark the whole
        // scale as having no values.
        if (!std::isfinite(value))
            continue;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    return low <= high ? ColourScale(low, high) : ColourScale();
}

ColourScale ColourScale::forColumn(const DataTable& table, int column, int classing, int classes)
{
    ColourScale scale = forColumn(table, column);
    if (classing == ColourClassing::Continuous || !scale.valid)
        return scale;
    classes = std::clamp(classes, ColourClassing::fewestClasses, ColourClassing::mostClasses);
    std::vector<double> values;
    values.reserve(static_cast<size_t>(table.getRowCount()));
    for (int row = 0; row < table.getRowCount(); ++row) {
        const int type = table.getType(row, column);
        if (type == ColumnType::Float || type == ColumnType::Percent)
            values.push_back(table.getValue(row, column));
    }
    if (classing == ColourClassing::Quantiles)
        scale.limits = ColourClasses::quantiles(std::move(values), classes);
    else if (classing == ColourClassing::EqualIntervals)
        scale.limits = ColourClasses::equalIntervals(values, classes);
    else
        scale.limits = ColourClasses::naturalBreaks(std::move(values), classes);
    return scale;
}

QColor ColourScale::classColour(int index) const
{
    const int count = classes();
    if (index < 0 || index >= count)
        return missingColour();
    if (scaleKind == Kind::Diverging) {
        const auto c = static_cast<size_t>(index);
        return colourAt(position((limits[c] + limits[c + 1]) / 2.0));
    }
    return colourAt(count > 1 ? static_cast<double>(index) / (count - 1) : 0.5);
}

double ColourScale::position(double value) const
{
    if (!valid || !std::isfinite(value))
        return std::numeric_limits<double>::quiet_NaN();
    if (scaleKind == Kind::Diverging) {
        // 0 in the middle, the larger side reaching its end
        const double reach = std::max(-lowest, highest);
        // Both sides divide by the same reach, so equal distances from zero get equally strong
        // colours. For a range of -2 to 8 the reach is 8: 8 stands at 1, 0 at 0.5 and -2 at 0.375,
        // well short of the blue end.
        return std::clamp(0.5 + 0.5 * value / reach, 0.0, 1.0);
    }
    // A range of one single value has no width to divide by, so it takes the middle of the scale.
    if (highest == lowest)
        return 0.5;
    return std::clamp((value - lowest) / (highest - lowest), 0.0, 1.0);
}

QColor ColourScale::colourOf(double value) const
{
    const double at = position(value);
    if (std::isnan(at))
        return missingColour();
    return classed() ? classColour(ColourClasses::classOf(limits, value)) : colourAt(at);
}

QColor ColourScale::colourAt(double at) const
{
    return interpolate(scaleKind == Kind::Diverging ? diverging : sequential, at);
}

QColor ColourScale::missingColour()
{
    return QColor(150, 150, 150);
}

std::vector<double> ColourScale::ticks(int maxSteps) const
{
    if (!valid)
        return {};
    return RoundTicks::within(lowest, highest, maxSteps);
}
