#pragma once

#include "planes/RowItems.h"

#include <QString>
#include <vector>

class DataTable;

// The groups of a bar chart by group: the distinct texts of a column of text, in the order they
// first appear, each with its rows and what the chart shows of them (Aggregate): how many they
// are, or the sum or the mean of a column of numbers over them. Missing values (not a number)
// count as rows but add to no sum or mean; a group without a value has a mean of NaN. A row
// without a cell in the group column is in no group. Without OpenGL.
struct GroupBins
{
    // More groups than this make no chart to read; such a column is refused.
    static constexpr int maxGroups = 500;

    std::vector<QString> names;
    std::vector<int> counts;
    std::vector<double> values;
    RowItems rows;

    int groupCount() const { return static_cast<int>(names.size()); }

    // The groups of `groupColumn`, with `valueColumn` summed or averaged (-1 for counts alone).
    // Stops at maxGroups + 1 groups, so that a column of names is refused without being walked
    // to its end.
    static GroupBins of(const DataTable& table, int groupColumn, int valueColumn, int aggregate);
};
