#pragma once

#include <QByteArray>
#include <QString>

// Finds a picture resource such as "nav/zoom.tga" or "map/usa.tga": in the working directory
// first, then beside the executable, then in the data folder of an installed tree (found from the
// executable, then at the configured prefix). When none has it the
// relative path itself comes back, so a failed read behaves as a missing file.
namespace ResourcePath {
QString resolve(const QString& relativePath);
// The resolved path in the local 8-bit encoding, for the C file API.
QByteArray resolveLocal8Bit(const QString& relativePath);
} // namespace ResourcePath
