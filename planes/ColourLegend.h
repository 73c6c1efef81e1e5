#pragma once

#include "planes/ColourScale.h"

#include <QString>
#include <functional>
#include <vector>

class OutlineFont;

// The legend of a plane coloured by a column, drawn into the plane's texture: on an opaque dark
// backdrop, the column's name on the left, the scale as a bar on the right, and its round ticks
// under the bar. A classed scale shows the name above a bar of one swatch per class, with the
// classes' limits under it. With `noData`, a grey swatch and "no data" under it all. Positions
// are in texels of the 1024 x 768 texture, from the bottom left.
class ColourLegend
{
public:
    struct Box
    {
        float left = 0.0f;
        float bottom = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
    };
    struct Tick
    {
        float x = 0.0f; // where it stands on the bar
        QString label;
        float labelLeft = 0.0f;
    };
    // Text height, in texels.
    static constexpr float textSize = 13.0f;

    // The size of a legend's box, in texels.
    static constexpr float boxWidth = 338.0f;
    static float heightFor(const ColourScale& scale, bool noData);
    static constexpr float noDataHeight = 18.0f;

    // Lays the legend out in `box`. `widthOf` gives a text's width in texels at textSize.
    ColourLegend(const ColourScale& scale, const QString& name, const Box& box,
                 const std::function<float(const QString&)>& widthOf, bool noData = false);

    ColourScale scale;
    Box box;
    QString title; // the name, cut with ".." where it would run into the bar
    float titleLeft = 0.0f;
    float titleBase = 0.0f;
    Box bar;
    std::vector<Tick> ticks;
    float tickBase = 0.0f;
    // The "no data" line: its swatch and where its text starts; an empty swatch for none.
    Box noDataSwatch;
    float noDataLeft = 0.0f;
    float noDataBase = 0.0f;
    bool noData = false;
    // One swatch per class of a classed scale, left to right.
    std::vector<Box> swatches;

    // The box in plane units.
    Box planeBox() const;
    // Draws it in plane units into the bound render target; `font` must be created.
    void draw(OutlineFont& font) const;

private:
    void layOutClasses(const QString& name, float bottom,
                       const std::function<float(const QString&)>& widthOf);
};
