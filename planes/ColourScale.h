#pragma once

#include <QColor>
#include <vector>

class DataTable;

// Colours for the values of one column. Values that are all on one side of zero get a
// sequential scale whose lightness grows evenly from dark blue-violet to yellow, readable with
// every common kind of colour blindness and in grey; values on both sides of zero get a
// diverging scale from blue through near white (at 0) to red. Missing values are grey.
class ColourScale
{
public:
    enum class Kind { Sequential, Diverging };

    // A scale without values: every value is missing.
    ColourScale() = default;
    // The scale of [low, high], diverging when low < 0 < high.
    ColourScale(double low, double high);
    // The scale of a column's finite values. Every plane coloured by the same column of one table
    // gets the same scale, so their colours can be compared.
    static ColourScale forColumn(const DataTable& table, int column);
    // The same scale cut into `classes` classes (ColourClassing) of the column's finite values;
    // Continuous gives forColumn's.
    static ColourScale forColumn(const DataTable& table, int column, int classing, int classes);

    bool hasValues() const { return valid; }
    Kind kind() const { return scaleKind; }
    double low() const { return lowest; }
    double high() const { return highest; }

    // Where a value stands along the scale, 0 to 1, clamped; a diverging scale puts 0 at 0.5.
    // NaN for a missing value.
    double position(double value) const;
    // The colour of a value; missingColour() for NaN, infinities and a scale without values.
    // A classed scale gives every value of a class its class's colour.
    QColor colourOf(double value) const;
    // Classes: their limits (classes() + 1 numbers, lowest first; empty for a continuous scale)
    // and each one's colour, spread over the whole scale (a diverging one: the colour of the
    // class's middle value).
    bool classed() const { return limits.size() >= 2; }
    int classes() const { return classed() ? static_cast<int>(limits.size()) - 1 : 0; }
    const std::vector<double>& classLimits() const { return limits; }
    QColor classColour(int index) const;
    // The colour at a position along the scale, 0 to 1.
    QColor colourAt(double position) const;
    static QColor missingColour();

    // Round values from low to high for a legend, at most `maxSteps` steps apart.
    std::vector<double> ticks(int maxSteps = 4) const;

private:
    double lowest = 0.0;
    double highest = 0.0;
    bool valid = false;
    Kind scaleKind = Kind::Sequential;
    std::vector<double> limits;
};
