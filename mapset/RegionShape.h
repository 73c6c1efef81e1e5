#pragma once

#include <QPolygonF>
#include <QString>
#include <cmath>
#include <vector>

// One region's outline in projected coordinates, x to the right and y downwards as on the picture:
// polygons of closed rings, the first ring of each polygon its outer edge and any further rings
// its holes.
struct RegionShape
{
    QString name;
    std::vector<std::vector<QPolygonF>> polygons;
};

// The area a closed ring encloses, whichever way it runs.
inline double ringArea(const QPolygonF& ring)
{
    double twice = 0.0;
    for (int i = 0, j = int(ring.size()) - 1; i < ring.size(); j = i++)
        twice += ring[j].x() * ring[i].y() - ring[i].x() * ring[j].y();
    return std::abs(twice) / 2.0;
}
