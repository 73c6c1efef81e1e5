#pragma once

#include <QByteArray>

// Small 32-bit TGA files made in memory, for the picture reader's tests and benchmarks.
namespace TargaFiles {

// The 18-byte header of a 32-bit picture: type 2 uncompressed, 10 run-length.
inline QByteArray header(int type, int width, int height)
{
    QByteArray bytes(18, '\0');
    bytes[2] = char(type);
    bytes[12] = char(width & 0xFF);
    bytes[13] = char(width >> 8);
    bytes[14] = char(height & 0xFF);
    bytes[15] = char(height >> 8);
    bytes[16] = 32;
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
