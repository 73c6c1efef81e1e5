#pragma once

#include "RegionShape.h"

#include <QImage>
#include <QString>
#include <vector>

class MapSetLayout;

// The outlines of groups of regions (the states of a county map): thin dark lines where a region
// of one group meets a region of another or the outside, drawn from the layout's one raster of
// region numbers, so they follow the regions' own edges, insets included.
namespace MapSetOutlines {

// The file the map plane reads them from, beside the map.
inline QString fileName()
{
    return QStringLiteral("usa-outlines.tga");
}

// The picture: opaque dark pixels on the lines, clear elsewhere. `groupOf` holds one group per
// region of the layout; regions of one group show no line between them.
QImage picture(const MapSetLayout& layout, const std::vector<int>& groupOf);

// Groups from a text per region: regions of equal text form one group.
std::vector<int> groupsByText(const std::vector<QString>& texts);

// Groups from the polygons of a second layer in the same projected coordinates: each region
// belongs to the first shape that holds its visual centre, -1 where none does.
std::vector<int> groupsByShape(const std::vector<RegionShape>& regions,
                               const std::vector<RegionShape>& groups);

} // namespace MapSetOutlines
