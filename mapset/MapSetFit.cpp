/*
 * Works out one transform per region, from layer coordinates to picture pixels. The constructor
 * first gives every shape the fit of the whole layer, and keeps it unless the regions split into a
 * bulk and a few small groups without which the bulk can be drawn clearly larger. Then all shapes
 * get the bulk's fit, and placeInsets() moves each outlying group, largest first, into a box of
 * its own where it finds room. The search for boxes relies on TakenPixels, which holds the bulk's
 * pixels and the boxes already placed; its sums must be rebuilt after each change.
 */
#include "MapSetFit.h"

#include "RegionGroups.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Scale that fits `bounds` into the picture less its margins; a thin line gets a finite scale
// from its longer side.
double scaleFor(const QRectF& bounds, double width, double height)
{
    // A side without extent sets no limit, so the other one decides; with neither, the result is
    // infinity.
    const double sx = bounds.width() > 0.0 ? width / bounds.width() : INFINITY;
    const double sy = bounds.height() > 0.0 ? height / bounds.height() : INFINITY;
    return std::min(sx, sy);
}

// QTransform applies the last call first: a point is taken relative to the centre of the bounds,
// scaled, then moved to the middle of the picture. With bounds of 200 by 100 from the origin,
// scale 4 and a picture of 1000 by 600, the corner (200, 100) becomes (100, 50), (400, 200) and
// finally (900, 500).
QTransform centredFit(const QRectF& bounds, double scale, int width, int height)
{
    QTransform fit;
    fit.translate(width / 2.0, height / 2.0);
    fit.scale(scale, scale);
    fit.translate(-bounds.center().x(), -bounds.center().y());
    return fit;
}

QRectF shapeBounds(const RegionShape& shape)
{
    QRectF bounds;
    for (const auto& polygon : shape.polygons)
        for (const QPolygonF& ring : polygon)
            bounds = bounds.united(ring.boundingRect());
    return bounds;
}

// Counts of taken pixels summed from the top-left corner, to count any rectangle's in four reads.
class TakenPixels
{
public:
    TakenPixels(int width, int height) : w(width), h(height), mask(size_t(width) * size_t(height))
    {
    }
    void take(int x, int y) { mask[size_t(y) * size_t(w) + size_t(x)] = 1; }
    void takeRect(int left, int top, int right, int bottom)
    {
        for (int y = std::max(top, 0); y < std::min(bottom, h); ++y)
            for (int x = std::max(left, 0); x < std::min(right, w); ++x)
                take(x, y);
    }
    // at(x, y) holds the number of taken pixels left of column x and above row y, so the table has
    // one more row and column than the mask, both zero. Each entry is the one above it plus the
    // running count of its own row. Call this after the last take and before count(), which reads
    // only the table.
    void sum()
    {
        sums.assign(size_t(w + 1) * size_t(h + 1), 0);
        for (int y = 0; y < h; ++y) {
            int64_t line = 0;
            for (int x = 0; x < w; ++x) {
                line += mask[size_t(y) * size_t(w) + size_t(x)];
                at(x + 1, y + 1) = at(x + 1, y) + line;
            }
        }
    }
    // The right and bottom edges are exclusive, and nothing is clipped here, so the rectangle must
    // lie within the picture. count(2, 1, 5, 3) is at(5, 3) - at(2, 3) - at(5, 1) + at(2, 1): the
    // last term puts back the corner that was subtracted twice.
    int64_t count(int left, int top, int right, int bottom) const
    {
        return at(right, bottom) - at(left, bottom) - at(right, top) + at(left, top);
    }

private:
    int64_t& at(int x, int y) { return sums[size_t(y) * size_t(w + 1) + size_t(x)]; }
    int64_t at(int x, int y) const { return sums[size_t(y) * size_t(w + 1) + size_t(x)]; }
    int w;
    int h;
    std::vector<uint8_t> mask;
    std::vector<int64_t> sums;
};

} // namespace

MapSetFit::MapSetFit(const std::vector<RegionShape>& shapes, const QRectF& bounds, int width,
                     int height, int margin, bool allowInsets)
{
    const double inner = width - 2.0 * margin;
    const double innerHeight = height - 2.0 * margin;
    const double scale = scaleFor(bounds, inner, innerHeight);
    // Each early return below, up to the bulk's fit, leaves this one in force for all shapes.
    transforms.assign(shapes.size(), centredFit(bounds, scale, width, height));
    if (!allowInsets || shapes.size() < 2)
        return;

    // Groups of regions near each other, on a grid of a hundredth of the layer's longer side.
    std::vector<RegionGroups::Part> parts;
    // Only outer rings count; a shape of several polygons gives several parts, all carrying its
    // index.
    for (size_t i = 0; i < shapes.size(); ++i)
        for (const auto& polygon : shapes[i].polygons)
            if (!polygon.empty())
                parts.push_back(
                    {polygon.front().boundingRect(), int(i), ringArea(polygon.front())});
    const RegionGroups groups(parts, int(shapes.size()), bounds,
                              std::max(bounds.width(), bounds.height()) / 96.0, false);
    const int groupCount = int(groups.groupArea.size());
    // Insets only for a few groups, small beside the bulk: a world of continents stays whole.
    if (groupCount < 2 || groupCount > 7 || groups.outlyingShare() > 0.3)
        return;
    QRectF bulkBounds;
    for (size_t i = 0; i < shapes.size(); ++i)
        if (groups.groupOf[i] == groups.bulk)
            bulkBounds = bulkBounds.united(shapeBounds(shapes[i]));
    const double bulkScale = scaleFor(bulkBounds, inner, innerHeight);
    // The bulk must gain at least a quarter in scale: if the whole layer gets 2.0, a bulk scale of
    // 2.4 changes nothing and 2.5 goes ahead.
    if (!std::isfinite(bulkScale) || bulkScale < 1.25 * scale)
        return;
    const QTransform bulkFit = centredFit(bulkBounds, bulkScale, width, height);
    for (size_t i = 0; i < shapes.size(); ++i)
        transforms[i] = bulkFit;
    placeInsets(shapes, groups.groupOf, groups.bulk, groupCount, bulkFit, bulkScale, width, height,
                margin);
}

void MapSetFit::placeInsets(const std::vector<RegionShape>& shapes, const std::vector<int>& groupOf,
                            int bulk, int groupCount, const QTransform& bulkFit, double bulkScale,
                            int width, int height, int margin)
{
    // the bulk's pixels, then each inset's box, are taken
    TakenPixels taken(width, height);
    {
        // Without antialiasing a pixel is either black or white, so non-zero means covered. Holes
        // stay black unless another region of the bulk fills them, so an inset may land in one.
        QImage mask(width, height, QImage::Format_Grayscale8);
        mask.fill(0);
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (size_t i = 0; i < shapes.size(); ++i) {
            if (groupOf[i] != bulk)
                continue;
            QPainterPath path;
            for (const auto& polygon : shapes[i].polygons)
                for (const QPolygonF& ring : polygon)
                    path.addPolygon(bulkFit.map(ring));
            painter.fillPath(path, Qt::white);
        }
        painter.end();
        for (int y = 0; y < height; ++y) {
            const uchar* line = mask.constScanLine(y);
            for (int x = 0; x < width; ++x)
                if (line[x])
                    taken.take(x, y);
        }
    }
    taken.sum();

    struct Group
    {
        int id;
        QRectF bounds;
        std::vector<int> members;
        double area = 0.0;
    };
    std::vector<Group> outlying;
    for (int g = 0; g < groupCount; ++g)
        if (g != bulk)
            outlying.push_back({g, {}, {}, 0.0});
    for (size_t i = 0; i < shapes.size(); ++i) {
        for (Group& group : outlying) {
            if (group.id != groupOf[i])
                continue;
            group.bounds = group.bounds.united(shapeBounds(shapes[i]));
            group.members.push_back(int(i));
            for (const auto& polygon : shapes[i].polygons)
                if (!polygon.empty())
                    group.area += ringArea(polygon.front());
        }
    }
    // Larger groups choose first, while more of the picture is free; equal areas keep the order of
    // their group numbers.
    std::stable_sort(outlying.begin(), outlying.end(),
                     [](const Group& a, const Group& b) { return a.area > b.area; });

    constexpr int pad = 4;
    constexpr int step = 4;
    const int edge = margin / 2;
    for (const Group& group : outlying) {
        const QRectF& b = group.bounds;
        const double most = maxInsetShare * (width - 2.0 * margin);
        const double mostHeight = maxInsetShare * (height - 2.0 * margin);
        // In a picture 1000 wide with a margin of 20, the outlines get at most 0.3 * 960 = 288
        // pixels, and the padding adds 8 to the box. A group without extent takes the bulk's
        // scale.
        double s = std::min(bulkScale, scaleFor(b, most, mostHeight));
        if (!std::isfinite(b.width() * s) || !std::isfinite(b.height() * s))
            continue; // outlines beyond a double's range: left where the bulk's fit puts them
        const QPointF lies = bulkFit.map(b.center());
        // The group may map outside the picture; distances are then measured from the closest
        // point on its edge.
        const double nearX = std::clamp(lies.x(), 0.0, double(width));
        const double nearY = std::clamp(lies.y(), 0.0, double(height));
        QRect chosen;
        double chosenScale = s;
        // The scale shrinks by a fifth each time, also after the `continue`, down to about 0.21 of
        // the first. An attempt with room replaces the earlier choice, so when none is empty
        // enough the smallest box tried is kept.
        for (int attempt = 0; attempt < 8; ++attempt, s *= 0.8) {
            const int w = int(std::ceil(b.width() * s)) + 2 * pad;
            const int h = int(std::ceil(b.height() * s)) + 2 * pad;
            if (w > width - 2 * edge || h > height - 2 * edge)
                continue;
            int64_t bestOverlap = -1;
            double bestDistance = INFINITY;
            for (int y = edge; y + h <= height - edge; y += step) {
                for (int x = edge; x + w <= width - edge; x += step) {
                    const int64_t overlap = taken.count(x, y, x + w, y + h);
                    const double distance = std::hypot(x + w / 2.0 - nearX, y + h / 2.0 - nearY);
                    // Overlap decides first and distance only between equals, so an empty place
                    // far away beats a near one that covers something.
                    if (bestOverlap < 0 || overlap < bestOverlap ||
                        (overlap == bestOverlap && distance < bestDistance)) {
                        bestOverlap = overlap;
                        bestDistance = distance;
                        chosen = QRect(x, y, w, h);
                        chosenScale = s;
                    }
                }
            }
            if (bestOverlap >= 0 && bestOverlap * 200 <= int64_t(w) * h)
                break; // at most half a per cent of it covers the bulk
        }
        if (chosen.isEmpty())
            continue; // no room at all: the group stays where the bulk's fit puts it
        // Puts the top-left corner of the group's bounds `pad` pixels inside the box, at the scale
        // the box was sized for; `s` itself may have shrunk since.
        QTransform inset;
        inset.translate(chosen.left() + pad, chosen.top() + pad);
        inset.scale(chosenScale, chosenScale);
        inset.translate(-b.left(), -b.top());
        for (const int member : group.members)
            transforms[size_t(member)] = inset;
        insets.push_back(group.members);
        insetFrames.push_back(QRectF(chosen).adjusted(1.5, 1.5, -1.5, -1.5));
        // QRect::right() is the last column inside, while takeRect() stops before its right edge,
        // hence the + 1. Without the new sums the next group would not see this box.
        taken.takeRect(chosen.left(), chosen.top(), chosen.right() + 1, chosen.bottom() + 1);
        taken.sum();
    }
}
