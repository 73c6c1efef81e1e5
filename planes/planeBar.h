#pragma once

#include "data/DataTable.h"
#include "kept/KeptLayer.h"
#include "planes/BarLayout.h"
#include "planes/BarPlaces.h"
#include "planes/ColourScale.h"
#include "planes/OutlineFont.h"
#include "planes/planeBase.h"

// The bar chart plane: one bar per table row over four labelled grid lines.
class planeBar : public planeBase
{
public:
    planeBar() = default;

    // columns: [0] the title column, [1] the value column. The labels come from the column after
    // the title in a native data file, from the title itself in a CSV file, and are the row
    // numbers for BarLayout::rowNumberTitle.
    void setData(std::vector<int> columns, const std::shared_ptr<const DataTable>& table) override;
    // The chart with its highlight. The chart without a highlight is drawn once and kept, so a
    // new highlight copies it and draws one bar and the anchor points again.
    void drawContent() override;
    // Every grid line, label, bar and point; the highlighted bar in yellow.
    void drawChart();
    void hitTest(float u, float v) override;
    int itemAt(float u, float v) const override;
    int itemCount() const override { return places.rowCount(); }
    Point3 itemPoint(int item) const override { return places.anchor(item); }
    std::vector<Point3> anchors() const override;
    // The bars that reach into the box, from their base line to their top.
    std::vector<int> itemsIn(float u0, float v0, float u1, float v1) const override;
    bool itemsInByAnchor() const override { return false; }

    void drawGridLine(float y, int which);
    // A grid line at y labelled with `label`.
    void drawRule(float y, const QString& label);
    void drawBarLabel(float x, float parity, const QString& text);

    // The columns read, -1 when the list lacks the entry (or the bars are titled by row number).
    int labelColumn() const { return columns.empty() ? -1 : columns[0]; }
    int titleColumn() const { return title; }
    // What the bar of a row is labelled with.
    QString labelText(int row) const;
    int valueColumn() const { return columns.size() < 2 ? -1 : columns[1]; }
    BarLayout layout() const;

    // The table the chart was made from, shared; never null once data is attached.
    std::shared_ptr<const DataTable> table = std::make_shared<const DataTable>();
    std::vector<int> columns;
    // The title column as chosen, BarLayout::rowNumberTitle for row numbers.
    int title = BarLayout::rowNumberTitle;
    float maxValue = 0.0f;
    OutlineFont font;
    float barWidth = 0.0f;
    float maxBarHeight = 0.83f;
    float barGap = 0.005f;
    float leftMargin = 0.05f;
    float bottomMargin = 0.12f;

    // Where each row's bar and anchor stand, in the order the style asks for.
    BarPlaces places;
    // The scale of the colour column; without values when the bars keep their green.
    ColourScale colours;
    // The chart without a highlight, kept.
    KeptLayer base;
    // How often the whole chart was drawn, and how many labels the last drawing had room for.
    int chartDraws = 0;
    int labelsDrawn = 0;

private:
    // The chart with the bars of the pick of many rows lit: the kept chart, those bars, and
    // every anchor point again.
    void drawPicked();
    // The grid: four lines at quarters of maxValue for the plain chart, round ticks from 0 for a
    // chart with a style of its own.
    void drawGrid();
    void drawHighlightedBar();
    // The bars from left to right, each with its label where it fits.
    void drawBars();
    bool coloured() const { return style.colourColumn >= 0; }
    // The anchor points whose x lies from `from` to `to`.
    void drawPoints(float from, float to);
};
