#pragma once

#include "RegionShape.h"

#include <QString>
#include <QStringList>
#include <vector>

// Region names made fit to be file names and data fields, and regions of one name made one.
namespace MapSetNames {

// `name` when it can name a picture file and a field of the data file, else a safe variant:
// empty becomes "region <ordinal>", "." and ".." become "_" and "__", and '/', '\', NUL, ';' and
// line breaks become '_'; a name too long for a file name is cut; "usa", the map's own picture,
// gets " (region)" added.
QString safeName(const QString& name, int ordinal);

struct Result
{
    std::vector<RegionShape> regions; // one per distinct name, in first-seen order, safe names
    std::vector<int> firstFeature;    // per region, the index of its first feature
    QStringList messages;             // one line per renamed and per merged region
    int renamed = 0;
    int merged = 0;
};

// Merges the features that share a name into one region (their polygons together), then gives
// every region a safe name that no other region has.
Result prepare(const std::vector<RegionShape>& features);

} // namespace MapSetNames
