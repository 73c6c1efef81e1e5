/*
 * Saves a laid-out map set as TGA files, one cut-out per region and then the whole map, and
 * formats numbers so that they survive 32-bit float arithmetic.
 */
#include "MapSetWriter.h"

#include "MapSetLayout.h"
#include "MapSetPainter.h"
#include "TgaWriter.h"

#include <QDir>

QString MapSetWriter::pictureFileName(const QString& regionName)
{
    return QString::fromLatin1(regionName.toLatin1()) + QStringLiteral(".tga");
}

bool MapSetWriter::writePictures(const MapSetLayout& layout, const QString& folder, QString* error)
{
    const QDir dir(folder);
    // A failure here leaves the cut-outs already written in the folder and the map unwritten.
    for (size_t i = 0; i < layout.regions.size(); ++i) {
        const QString path = dir.filePath(pictureFileName(layout.regions[i].name));
        QString reason;
        if (!writeTga(MapSetPainter::paintCutOut(layout, i), path, &reason)) {
            *error = QStringLiteral("cannot write %1: %2").arg(path, reason);
            return false;
        }
    }
    const QString path = dir.filePath(mapFileName());
    QString reason;
    if (!writeTga(MapSetPainter::paintMap(layout), path, &reason)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, reason);
        return false;
    }
    return true;
}

QString MapSetWriter::planeUnits(int whole, int scale)
{
    // For 1 / 3, six and seven digits multiply back to just under 1, so the answer is 0.33333333,
    // with eight.
    for (int digits = 6; digits <= 17; ++digits) {
        const QString text = QString::number(double(whole) / scale, 'g', digits);
        const auto value = float(text.toDouble());
        if (float(scale) * value == float(whole))
            return text;
    }
    // Empty when no length passes, as with a scale of 0.
    return {};
}
