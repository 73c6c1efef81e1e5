#pragma once

#include "data/DataTable.h"
#include "kept/KeptLayer.h"
#include "planes/ColourScale.h"
#include "planes/OutlineFont.h"
#include "planes/ScatterLayout.h"
#include "planes/ScatterSplat.h"
#include "planes/planeBase.h"

#include <QString>
#include <vector>

// The scatter plot plane: one translucent point per table row, placed by two numeric columns
// over axes with round-number ticks, optionally sized by a third. Item r is row r.
class planeScatter : public planeBase
{
public:
    planeScatter() = default;

    // columns: [0] the x column, [1] the y column, [2] the size column when there is one.
    void setData(std::vector<int> columns, const std::shared_ptr<const DataTable>& table) override;
    // The plot with its lit points. The plot without them is drawn once and kept, so a new
    // highlight or pick copies it and draws the lit points over it.
    void drawContent() override;
    // Axes, ticks, names, every point and the colour legend, then the lit points over them: the
    // picked rows' and the highlighted one.
    void drawChart();
    void hitTest(float u, float v) override;
    int itemAt(float u, float v) const override;
    int itemCount() const override { return table->getRowCount(); }
    // A row's point; NaN for a row left out (a missing value), which has no link end.
    Point3 itemPoint(int item) const override { return layout.point(*table, item); }
    std::vector<Point3> anchors() const override;

    int xColumn() const { return layout.xColumn; }
    int yColumn() const { return layout.yColumn; }
    int sizeColumn() const { return layout.sizeColumn; }

    // The table the plot was made from, shared; never null once data is attached.
    std::shared_ptr<const DataTable> table = std::make_shared<const DataTable>();
    ScatterLayout layout;
    // The points' colours by the style's colour column; unused without one.
    ColourScale colours;
    OutlineFont font;
    // The plot without a highlight, kept.
    KeptLayer base;
    // How often the whole plot was drawn, and how many primitives its points took the last time:
    // one picture of them all, whatever the rows.
    int chartDraws = 0;
    int pointDraws = 0;
    // The most points a pixel held when the plot was last shaded by density; 0 when its points
    // were drawn as points.
    int densityMost = 0;
    // More lit points than this are laid into one picture rather than drawn one by one.
    static constexpr std::size_t litPointsAsPicture = 2000;

private:
    void drawAxes();
    void drawPoints();
    void drawLegend();
    void drawDensityLegend();
    // A picture of `box`'s pixels of the plot, RGBA bytes bottom row first, drawn as one
    // textured rectangle.
    void drawPicture(const std::vector<std::uint8_t>& pixels, const ScatterSplat::Box& box);
    // The picked rows' points and the highlighted one, yellow in a dark ring.
    void drawLit();
    bool coloured() const { return style.colourColumn >= 0; }

    // `text` with its base line's left end at (u, v), its em `em` texture pixels high.
    void print(const QString& text, float u, float v, float em);

    // The widths of the tick labels and names in em, measured once with the chart's face.
    std::vector<float> xLabelWidths;
    std::vector<float> yLabelWidths;
    QString xName;
    QString yName;
    float xNameWidth = 0.0f;
};
