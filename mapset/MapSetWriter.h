#pragma once

#include <QString>

class MapSetLayout;

// Writes a map set's pictures and numbers in the forms the map plane reads.
namespace MapSetWriter {

// The base picture's file name, the one the map plane opens.
inline QString mapFileName()
{
    return QStringLiteral("usa.tga");
}

// The file name of a region's cut-out: the map plane looks a region up by its name in Latin-1,
// other characters turned into '?'.
QString pictureFileName(const QString& regionName);

// Writes one cut-out per region, then the map (last: a build treats the map as the mark that all
// pictures are there), into `folder`, which must exist. False with a message on the first
// picture that cannot be written.
bool writePictures(const MapSetLayout& layout, const QString& folder, QString* error);

// The shortest decimal for whole / scale whose 32-bit float, multiplied by scale in float
// arithmetic as the plane does, gives `whole` back exactly.
QString planeUnits(int whole, int scale);

} // namespace MapSetWriter
