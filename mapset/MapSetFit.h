#pragma once

#include "RegionShape.h"

#include <QRectF>
#include <QTransform>
#include <vector>

// How the regions' outlines are fitted into the picture. Plainly, one scale and offset for all:
// the layer's bounds centred with a margin. With insets allowed, when the regions form one bulk
// and a few small groups far from it (a country's distant islands and territories), the bulk
// alone fills the picture and each far group is drawn as an inset, at the bulk's scale when it
// fits, in the emptiest place of the picture nearest to where it lies.
class MapSetFit
{
public:
    // The largest share of the picture's width or height an inset takes.
    static constexpr double maxInsetShare = 0.3;

    MapSetFit(const std::vector<RegionShape>& shapes, const QRectF& bounds, int width, int height,
              int margin, bool allowInsets);

    std::vector<QTransform> transforms;   // per shape
    std::vector<std::vector<int>> insets; // per inset, the shapes in it
    std::vector<QRectF> insetFrames;      // per inset, its frame in picture pixels

private:
    void placeInsets(const std::vector<RegionShape>& shapes, const std::vector<int>& groupOf,
                     int bulk, int groupCount, const QTransform& bulkFit, double bulkScale,
                     int width, int height, int margin);
};
