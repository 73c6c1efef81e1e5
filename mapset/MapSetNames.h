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

struct Apart
{
    QString name;
    int regions; // how many regions apart from each other bear it
};

struct Result
{
    std::vector<RegionShape> regions; // in first-seen order, safe names that no two share
    std::vector<int> firstFeature;    // per region, the index of its first feature
    QStringList messages;             // one line per renamed and per merged region
    std::vector<Apart> apart;         // names borne by regions apart from each other
    int renamed = 0;
    int merged = 0;
};

// Merges the features that share a name and touch (share a corner), or are one feature, into one
// region (their polygons together): the parts of one place. Features of one name apart from each
// other stay regions of their own, the later ones numbered ("Washington (2)"), and are listed
// in `apart`. Then every region gets a safe name that no other region has.
Result prepare(const std::vector<RegionShape>& features);

} // namespace MapSetNames
