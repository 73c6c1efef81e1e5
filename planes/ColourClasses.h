#pragma once

#include <vector>

// The limits of k classes cut from a column's values, lowest first: k + 1 numbers from the
// smallest value to the largest, class c holding the values from limit c up to (not including)
// limit c + 1, the last class its upper limit too. Fewer classes come back where the values
// have fewer distinct numbers than asked for.
namespace ColourClasses {

// k classes holding as near equal numbers of the values as ties allow: limit c is the value of
// rank c·n/k (rounded down) in ascending order.
std::vector<double> quantiles(std::vector<double> values, int k);
// k classes of equal width from the smallest value to the largest.
std::vector<double> equalIntervals(const std::vector<double>& values, int k);
// k classes that keep the values within each as close together as possible (the least sum of
// squared distances to the classes' means; Jenks's natural breaks, found exactly by Fisher's
// dynamic programme). Above `exactLimit` values it works on that many evenly spread
// order statistics, so the cost stays bounded.
std::vector<double> naturalBreaks(std::vector<double> values, int k);
constexpr int exactLimit = 4000;

// The class of `value` among `limits` (0 to limits.size() - 2), clamped to the ends; -1 for
// NaN or fewer than two limits.
int classOf(const std::vector<double>& limits, double value);

} // namespace ColourClasses
