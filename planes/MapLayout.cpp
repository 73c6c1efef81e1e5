#include "planes/MapLayout.h"

#include "data/DataTable.h"

#include <cmath>
#include <limits>

std::vector<Point3> MapLayout::anchors(const DataTable& table, int nameColumn, int xColumn,
                                       int yColumn, std::vector<QString>& notes)
{
    std::vector<Point3> points;
    notes.clear();
    for (int row = 0; row < table.getRowCount(); ++row) {
        points.push_back(anchor(table, xColumn, yColumn, row));
        notes.push_back(anchorNote(table, nameColumn, xColumn, yColumn, row));
    }
    return points;
}

Point3 MapLayout::anchor(const DataTable& table, int xColumn, int yColumn, int row)
{
    constexpr float none = std::numeric_limits<float>::quiet_NaN();
    const float x = table.getValue(row, xColumn);
    const float y = table.getValue(row, yColumn);
    // Put anywhere, a row without a finite position would mark a place where no region is.
    if (std::isfinite(x) && std::isfinite(y))
        return {x, y, 0.0f};
    return {none, none, 0.0f};
}

QString MapLayout::anchorNote(const DataTable& table, int nameColumn, int xColumn, int yColumn,
                              int row)
{
    const float x = table.getValue(row, xColumn);
    const float y = table.getValue(row, yColumn);
    if (std::isfinite(x) && std::isfinite(y))
        return {};
    return QStringLiteral("skip region \"%1\": its position %2, %3 is not a finite number")
        .arg(table.getCell(row, nameColumn).text)
        .arg(static_cast<double>(x))
        .arg(static_cast<double>(y));
}

bool MapLayout::hasAnchor(const Point3& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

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
