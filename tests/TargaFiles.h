#pragma once

#include <QByteArray>
#include <QColor>
#include <functional>

// Small TGA files made in memory, for the picture reader's tests and benchmarks.
namespace TargaFiles {

// The 18-byte header with no colour map: type 2 uncompressed, 10 run-length; `descriptor` holds
// the alpha bits and the row order (0x20: top row first).
inline QByteArray header(int type, int width, int height, int depth = 32, int descriptor = 0,
                         int idLength = 0)
{
    QByteArray bytes(18, '\0');
    bytes[0] = char(idLength);
    bytes[2] = char(type);
    bytes[12] = char(width & 0xFF);
    bytes[13] = char(width >> 8);
    bytes[14] = char(height & 0xFF);
    bytes[15] = char(height >> 8);
    bytes[16] = char(depth);
    bytes[17] = char(descriptor);
    return bytes;
}

// An uncompressed true-colour picture of 24 or 32 bits: rows bottom first, pixels given as RGBA
// (written as BGRA).
inline QByteArray trueColour(int width, int height, int bits,
                             const std::function<QColor(int, int)>& pixel)
{
    QByteArray bytes = header(2, width, height, bits, bits == 32 ? 8 : 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QColor c = pixel(x, y);
            bytes.append(char(c.blue()));
            bytes.append(char(c.green()));
            bytes.append(char(c.red()));
            if (bits == 32)
                bytes.append(char(c.alpha()));
        }
    }
    return bytes;
}

// An uncompressed picture of one opaque colour.
inline QByteArray plain(int width, int height)
{
    return header(2, width, height) + QByteArray(width * height * 4, char(0xFF));
}

// A run-length picture of runs of 128 identical pixels: 5 bytes of file per 512 bytes of pixels.
inline QByteArray runs(int width, int height)
{
    QByteArray bytes = header(10, width, height);
    for (long i = 0; i < long(width) * height / 128; ++i)
        bytes.append("\xFF\x01\x02\x03\xFF", 5);
    return bytes;
}

} // namespace TargaFiles
