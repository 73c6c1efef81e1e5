#pragma once

#include "data/DataTable.h"
#include "planes/BarLayout.h"
#include "planes/OutlineFont.h"
#include "planes/planeBase.h"

// The bar chart plane: one bar per table row over four labelled grid lines.
class planeBar : public planeBase
{
public:
    planeBar() = default;

    // columns: [0] the title column (labels come from the column after it), [1] the value column.
    void setData(std::vector<int> columns, DataTable* table) override;
    void drawContent() override;
    void hitTest(float u, float v) override;
    int itemAt(float u, float v) const override;

    void drawGridLine(float y, int which);
    void drawBarLabel(float x, float parity, const QString& text);

    // The columns read, -1 when the list lacks the entry.
    int labelColumn() const { return columns.empty() ? -1 : columns[0]; }
    int valueColumn() const { return columns.size() < 2 ? -1 : columns[1]; }
    BarLayout layout() const;

    DataTable table;
    std::vector<int> columns;
    float maxValue = 0.0f;
    OutlineFont font;
    float barWidth = 0.0f;
    float maxBarHeight = 0.83f;
    float barGap = 0.005f;
    float leftMargin = 0.05f;
    float bottomMargin = 0.12f;
};
