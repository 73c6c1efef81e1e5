#pragma once

#include "data/DataTable.h"
#include "planes/OutlineFont.h"
#include "planes/planeBase.h"

// The bar chart plane: one bar per table row over four labelled grid lines.
class planeBar : public planeBase
{
public:
    planeBar() = default;

    void setData(std::vector<int> columns, DataTable* table) override;
    void drawContent() override;
    void hitTest(float u, float v) override;

    void drawGridLine(float y, int which);
    void drawBarLabel(float x, float parity, const QString& text);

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
