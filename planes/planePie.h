#pragma once

#include "data/DataTable.h"
#include "planes/OutlineFont.h"
#include "planes/PieLayout.h"
#include "planes/planeBase.h"

#include <QColor>

// The pie chart plane: one slice per chosen column, sized by the column's sum over all rows.
class planePie : public planeBase
{
public:
    planePie() = default;

    void setData(std::vector<int> columns, const std::shared_ptr<const DataTable>& table) override;
    void drawContent() override;
    void hitTest(float u, float v) override;
    int itemAt(float u, float v) const override;

    void addColourSet(int a, int b);
    void emitSliceVertices(int steps, int startDegrees, int endDegrees);
    void drawLegend();
    // The legend of an already built layout: the layout is made once per redraw, never per line.
    void drawLegend(const PieLayout& pie);

    PieLayout layout() const { return PieLayout(sums, total); }
    // The legend line of a slice: column name, ": ", share, "%".
    QString legendText(int slice) const;
    QString legendText(const PieLayout& pie, int slice) const;

    // The table the chart was made from, shared; never null once data is attached.
    std::shared_ptr<const DataTable> table = std::make_shared<const DataTable>();
    std::vector<int> columns;
    std::vector<QColor> colours;
    std::vector<float> sums;
    float total = 0.0f;
    OutlineFont font;
};
