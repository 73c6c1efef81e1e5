#pragma once

#include "planes/RowItems.h"

#include <vector>

class DataTable;

// The bins of a histogram of a column of numbers: limits at round numbers (multiples of 1, 2 or 5
// times a power of ten), as many bins as fit the chosen count, and the bin of every row. Bin i
// holds the values from low(i) up to but not including high(i); the last bin holds its upper
// limit too. Missing values (not a number), text cells and cells a short row lacks are in no
// bin. Without OpenGL.
struct HistogramBins
{
    static constexpr int defaultBins = 20;
    static constexpr int maxBins = 200;

    double start = 0.0; // low(0)
    double step = 0.0;  // the width of every bin
    // Rows per bin, and each row's bin.
    std::vector<int> counts;
    RowItems rows;

    int binCount() const { return static_cast<int>(counts.size()); }
    double low(int bin) const { return start + step * bin; }
    double high(int bin) const { return start + step * (bin + 1); }

    // The bins of `column` of `table`: at most `binCount` of them (defaultBins for 0 or less,
    // maxBins at most); none when the column holds no number.
    static HistogramBins of(const DataTable& table, int column, int binCount);
    // The limits alone for values from `lowest` to `highest`: the round step and first limit that
    // cover them in at most `binCount` bins, and how many bins that is.
    static void limits(double lowest, double highest, int binCount, double& start, double& step,
                       int& bins);
};
