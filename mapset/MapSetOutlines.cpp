#include "MapSetOutlines.h"

#include "MapSetLayout.h"
#include "PoleOfInaccessibility.h"

#include <QHash>
#include <algorithm>

namespace MapSetOutlines {

QImage picture(const MapSetLayout& layout, const std::vector<int>& groupOf)
{
    QImage image(layout.width, layout.height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // the background is a group of its own, so a group's edge towards it is drawn too
    constexpr int outside = -2;
    const auto groupAt = [&](int x, int y) {
        const int owner = layout.ownerAt(x, y);
        return owner < 0 || size_t(owner) >= groupOf.size() ? outside : groupOf[size_t(owner)];
    };
    const QRgb line = qRgba(25, 25, 30, 255);
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            const int here = groupAt(x, y);
            if (here == outside)
                continue;
            // A line on the region's side of the edge: the pixel whose neighbour lies in
            // another group.
            if (groupAt(x + 1, y) != here || groupAt(x, y + 1) != here ||
                groupAt(x - 1, y) != here || groupAt(x, y - 1) != here)
                image.setPixel(x, y, line);
        }
    }
    return image;
}

std::vector<int> groupsByText(const std::vector<QString>& texts)
{
    QHash<QString, int> numbers;
    std::vector<int> groups;
    groups.reserve(texts.size());
    for (const QString& text : texts) {
        const auto found = numbers.constFind(text);
        if (found != numbers.constEnd()) {
            groups.push_back(found.value());
        } else {
            const int number = int(numbers.size());
            numbers.insert(text, number);
            groups.push_back(number);
        }
    }
    return groups;
}

std::vector<int> groupsByShape(const std::vector<RegionShape>& regions,
                               const std::vector<RegionShape>& groups)
{
    // each group's bounds first, so most shapes are passed over at once
    std::vector<QRectF> bounds;
    for (const RegionShape& g : groups) {
        QRectF box;
        for (const std::vector<QPolygonF>& polygon : g.polygons)
            if (!polygon.empty())
                box = box.united(polygon.front().boundingRect());
        bounds.push_back(box);
    }
    std::vector<int> found;
    found.reserve(regions.size());
    for (const RegionShape& region : regions) {
        // the visual centre of the region's largest polygon
        const std::vector<QPolygonF>* largest = nullptr;
        double area = -1.0;
        for (const std::vector<QPolygonF>& polygon : region.polygons) {
            if (polygon.empty())
                continue;
            const double a = ringArea(polygon.front());
            if (a > area) {
                area = a;
                largest = &polygon;
            }
        }
        int group = -1;
        if (largest) {
            const QRectF box = largest->front().boundingRect();
            const QPointF centre =
                poleOfInaccessibility(*largest, std::max(box.width(), box.height()) / 100.0);
            for (size_t g = 0; g < groups.size() && group < 0; ++g) {
                if (!bounds[g].contains(centre))
                    continue;
                for (const std::vector<QPolygonF>& polygon : groups[g].polygons)
                    if (signedDistanceToRings(centre, polygon) >= 0.0)
                        group = int(g);
            }
        }
        found.push_back(group);
    }
    return found;
}

} // namespace MapSetOutlines
