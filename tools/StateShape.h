#pragma once

#include "RegionShape.h"

#include <QString>
#include <vector>

// The state outlines as extracted into assets/usa: "state NAME", then "polygon" and
// "ring x,y ..." lines, the first ring of each polygon its outer edge and any further rings its
// holes.
namespace StateShape {

// Reads the file; empty with a message in *error when the file cannot be read or a record is
// malformed.
std::vector<RegionShape> readAll(const QString& path, QString* error);

} // namespace StateShape
