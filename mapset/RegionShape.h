#pragma once

#include <QPolygonF>
#include <QString>
#include <vector>

// One region's outline in projected coordinates, x to the right and y downwards as on the picture:
// polygons of closed rings, the first ring of each polygon its outer edge and any further rings
// its holes.
struct RegionShape
{
    QString name;
    std::vector<std::vector<QPolygonF>> polygons;
};
