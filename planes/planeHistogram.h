#pragma once

#include "planes/HistogramBins.h"
#include "planes/planeBins.h"

#include <memory>

// The histogram plane: one bar per bin of a column of numbers, the bins on round limits, each
// bar as high as its rows are many (on a log axis if the style asks).
class planeHistogram : public planeBins
{
public:
    // columns: [0] the column of numbers.
    void setData(std::vector<int> columns, const std::shared_ptr<const DataTable>& table) override;

    int valueColumn() const { return column; }
    const HistogramBins& bins() const { return binned; }
    // The tool tip of a bin: its rows and its limits.
    QString describe(int bin) const;

private:
    int column = -1;
    HistogramBins binned;
    bool percent = false;
};
