#pragma once

#include <QRectF>
#include <vector>

// Regions gathered into groups of near neighbours, to tell the bulk of a map from outlying
// islands and territories. Each part's box marks the cells of a grid; marked cells that touch
// (sideways or corner to corner, across the left and right edges when the grid wraps round, as
// longitudes do) are one group, and so are all parts of one region.
class RegionGroups
{
public:
    struct Part
    {
        QRectF box;
        int region;
        double area;
    };

    // `bounds` holds every box; `cell` is the grid's side in the boxes' units (made larger when
    // the grid would pass 512 cells a side). Parts with boxes that are not finite are ignored.
    RegionGroups(const std::vector<Part>& parts, int regionCount, const QRectF& bounds, double cell,
                 bool wrapX);

    std::vector<int> groupOf;      // per region; a region without a usable part is in the bulk
    std::vector<double> groupArea; // per group, the sum of its parts' areas
    std::vector<int> groupRegions; // per group, how many regions it holds
    int bulk = 0;                  // the group of the largest area

    // The total area of the groups other than the bulk, over the bulk's.
    double outlyingShare() const;
};
