#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Finds a picture resource such as "nav/zoom.tga" or "map/usa.tga": in the working directory
// first, then beside the executable, then in the data folder of an installed tree (found from the
// executable, then at the configured prefix). When none has it the
// relative path itself comes back, so a failed read behaves as a missing file.
namespace ResourcePath {
// The folders looked in after the working directory, in order.
QStringList roots();
QString resolve(const QString& relativePath);
// The resolved path in the local 8-bit encoding, for the C file API.
QByteArray resolveLocal8Bit(const QString& relativePath);
// A map picture such as "map/usa.tga" for a table loaded from `dataFolder`: from the map/ folder
// beside the data file when that folder holds a map of its own, else as resolve() finds it. The
// whole map set comes from one place, never a mix. Local 8-bit, for the C file API.
QByteArray resolveMapPicture(const QString& relativePath, const QString& dataFolder);
} // namespace ResourcePath
