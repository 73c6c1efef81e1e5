#pragma once

#include <QImage>
#include <QString>

// Writes an image as an uncompressed 32-bit TGA with alpha, rows bottom first (the layout the
// program's reader hands to OpenGL unchanged). Returns false when the file cannot be written.
bool writeTga(const QImage& image, const QString& path);
