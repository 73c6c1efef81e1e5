#pragma once

#include "planes/GroupBins.h"
#include "planes/planeBins.h"

#include <memory>

// The bar chart by group: one bar per distinct text of a column, in the order they first
// appear, each as high as its rows are many, or the sum or mean of a column of numbers over them.
class planeGroups : public planeBins
{
public:
    // columns: [0] the column of text whose values are the groups, [1] the column of numbers
    // summed or averaged (none for counts).
    void setData(std::vector<int> columns, const std::shared_ptr<const DataTable>& table) override;

    int groupColumn() const { return groupBy; }
    int valueColumn() const { return value; }
    const GroupBins& groups() const { return grouped; }
    // The tool tip of a group: its name, its rows and what its bar shows.
    QString describe(int group) const;

private:
    int groupBy = -1;
    int value = -1;
    QString valueName;
    GroupBins grouped;
};
