#pragma once

#include "planes/BinBars.h"
#include "planes/OutlineFont.h"
#include "planes/RowItems.h"
#include "planes/planeBase.h"

#include <QString>
#include <vector>

// The common part of the charts that aggregate rows (a histogram, a bar chart by group): one bar
// per bin or group, each standing for its rows, over a labelled axis. A bar picked by a click or
// lit by a pick of many rows is yellow; with a pick, each bar shows the share of its rows that is
// picked, yellow from its base.
class planeBins : public planeBase
{
public:
    void drawContent() override;
    void hitTest(float u, float v) override { highlighted = itemAt(u, v); }
    int itemAt(float u, float v) const override { return bars.hitTest(u, v); }
    int itemCount() const override { return bars.count(); }
    Point3 itemPoint(int item) const override { return bars.anchor(item); }
    std::vector<Point3> anchors() const override { return bars.anchors(); }
    std::vector<int> itemsIn(float u0, float v0, float u1, float v1) const override;

    // Each table row's bar, where its links end; `none` for a row in no bar.
    const RowItems& rowItems() const { return barOfRow; }
    // How many rows each bar stands for.
    int rowCount(int bar) const;
    const BinBars& layout() const { return bars; }
    // The text over the chart: what it counts.
    const QString& titleText() const { return title; }

    // How many of each bar's rows are picked now, one count per bar: each bar shows that share
    // of itself, and a bar with any picked row is lit. Empty, or all zero, shows no pick. The
    // scene sets it from the rows picked at once; anything that knows the counts per bar
    // (binned counts while a rectangle moves) may set them directly.
    void setPickedCounts(std::vector<int> counts);
    const std::vector<int>& pickedCounts() const { return pickedRows; }
    // The counts per bar of the `chosen` rows (any order), by each row's bar in `items`.
    static std::vector<int> countsOf(const RowItems& items, int barCount,
                                     const std::vector<int>& chosen);

    // How often the chart was drawn.
    int chartDraws = 0;

protected:
    // What the kind worked out in its setData: the bars with their values, rows per bar and each
    // row's bar, the labels under the axis (each at its u), and the title.
    struct Label
    {
        float u = 0.0f;
        QString text;
    };
    void setBars(BinBars layout, std::vector<int> counts, RowItems items, std::vector<Label> under,
                 QString heading);

private:
    void drawAxis();
    void drawBars();
    void drawLabels();
    void drawText(float u, float v, float scale, const QString& text);

    BinBars bars;
    std::vector<int> barRows;
    RowItems barOfRow;
    std::vector<Label> underLabels;
    QString title;
    std::vector<int> pickedRows;
    OutlineFont font;
    bool fontMade = false;
};
