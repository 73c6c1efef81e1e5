#pragma once

#include <QImage>
#include <QString>

// Writes an image as an uncompressed 32-bit TGA with alpha, rows bottom first (the layout the
// program's reader hands to OpenGL unchanged). Returns false when the file cannot be written,
// with the reason in `error` when given.
bool writeTga(const QImage& image, const QString& path, QString* error = nullptr);
