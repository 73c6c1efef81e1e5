/*
 * Builds the whole TGA file in memory, header and then pixels, and writes it in one call.
 */
#include "TgaWriter.h"

#include <QFile>

bool writeTga(const QImage& image, const QString& path, QString* error)
{
    // This format holds each pixel as one QRgb with colours not multiplied by alpha, which the
    // cast of the scan lines below relies on.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int width = argb.width();
    const int height = argb.height();
    // The header has 16 bits for each side, so 65535 is the limit; a null image has no width and
    // is refused too.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) {
        if (error)
            *error = QStringLiteral("a picture of %1 x %2 pixels cannot be a TGA file")
                         .arg(width)
                         .arg(height);
        return false;
    }

    QByteArray bytes;
    bytes.reserve(18 + width * height * 4);
    // Sizes go low byte first: a width of 300 (0x012C) is stored as 0x2C, 0x01.
    const char header[18] = {0,
                             0,
                             2,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             char(width & 0xFF),
                             char(width >> 8),
                             char(height & 0xFF),
                             char(height >> 8),
                             32,
                             8}; // 8 alpha bits, bottom row first
    bytes.append(header, sizeof header);
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            const char bgra[4] = {char(qBlue(p)), char(qGreen(p)), char(qRed(p)), char(qAlpha(p))};
            bytes.append(bgra, 4);
        }
    }
    QFile file(path);
    // flush() pushes out buffered bytes while an error can still be reported; left to the
    // destructor, a full disk would go unnoticed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
