#include "planes/MapLayout.h"

#include <cmath>

bool MapLayout::isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0)
            return false;
    return true;
}

bool MapLayout::opaqueAt(const Picture& picture, float u, float v)
{
    const int w = picture.width;
    const int h = picture.height;
    // Only a true-colour picture with alpha can be picked; the size check keeps the read inside
    // the pixels even if the announced depth and the stored bytes disagree.
    if (picture.bitsPerPixel != 32 || !picture.pixels || w <= 0 || h <= 0 ||
        picture.size < static_cast<int64_t>(w) * h * 4)
        return false;
    // The column and row under the point, counted from the picture's left and bottom edges.
    const double column = std::trunc(1024.0 * u - (1024.0 * picture.anchorX - w / 2.0) + 0.5) - 1.0;
    const double row = std::trunc(768.0 * v - (768.0 * picture.anchorY - h / 2.0) + 0.5) - 1.0;
    if (!(column >= 0.0 && column < w && row >= 0.0 && row < h))
        return false;
    const int64_t index = static_cast<int64_t>(row) * w + static_cast<int64_t>(column);
    return picture.pixels[index * 4 + 3] == 255;
}

int MapLayout::hitTest(const std::vector<Picture>& pictures, float u, float v)
{
    for (size_t i = 0; i < pictures.size(); ++i)
        if (opaqueAt(pictures[i], u, v))
            return static_cast<int>(i);
    return -1;
}
