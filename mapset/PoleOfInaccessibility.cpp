#include "PoleOfInaccessibility.h"

#include <QRectF>
#include <algorithm>
#include <cmath>
#include <queue>

namespace {

double squaredSegmentDistance(const QPointF& p, const QPointF& a, const QPointF& b)
{
    double x = a.x();
    double y = a.y();
    double dx = b.x() - x;
    double dy = b.y() - y;
    if (dx != 0.0 || dy != 0.0) {
        const double t = ((p.x() - x) * dx + (p.y() - y) * dy) / (dx * dx + dy * dy);
        if (t > 1.0) {
            x = b.x();
            y = b.y();
        } else if (t > 0.0) {
            x += dx * t;
            y += dy * t;
        }
    }
    dx = p.x() - x;
    dy = p.y() - y;
    return dx * dx + dy * dy;
}

struct Cell
{
    QPointF centre;
    double half;      // half the cell's side
    double distance;  // signed distance of the centre to the edges
    double potential; // the most any point of the cell can reach

    Cell(const QPointF& c, double h, const std::vector<QPolygonF>& rings)
        : centre(c), half(h), distance(signedDistanceToRings(c, rings)),
          potential(distance + h * std::sqrt(2.0))
    {
    }
};

QPointF areaCentroid(const QPolygonF& ring)
{
    double area = 0.0;
    double x = 0.0;
    double y = 0.0;
    for (int i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const QPointF& a = ring[i];
        const QPointF& b = ring[j];
        const double f = a.x() * b.y() - b.x() * a.y();
        x += (a.x() + b.x()) * f;
        y += (a.y() + b.y()) * f;
        area += f * 3.0;
    }
    if (area == 0.0)
        return ring.isEmpty() ? QPointF() : ring.first();
    return QPointF(x / area, y / area);
}

} // namespace

double signedDistanceToRings(const QPointF& p, const std::vector<QPolygonF>& rings)
{
    bool inside = false;
    double best = INFINITY;
    for (const QPolygonF& ring : rings) {
        for (int i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const QPointF& a = ring[i];
            const QPointF& b = ring[j];
            if ((a.y() > p.y()) != (b.y() > p.y()) &&
                p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
                inside = !inside;
            best = std::min(best, squaredSegmentDistance(p, a, b));
        }
    }
    return (inside ? 1.0 : -1.0) * std::sqrt(best);
}

QPointF poleOfInaccessibility(const std::vector<QPolygonF>& rings, double precision,
                              double* distance)
{
    if (rings.empty() || rings.front().isEmpty()) {
        if (distance)
            *distance = 0.0;
        return {};
    }
    const QRectF box = rings.front().boundingRect();
    // The first cells are squares of the box's short side, but never so small that a sliver (a
    // box millions of times longer than wide) needs more than a few hundred of them: the search
    // stays bounded in cells and time whatever the shape.
    constexpr double maxCellsAlong = 256.0;
    const double shortSide = std::min(box.width(), box.height());
    const double longSide = std::max(box.width(), box.height());
    if (shortSide <= 0.0) {
        if (distance)
            *distance = 0.0;
        return box.topLeft();
    }

    const auto lessPromising = [](const Cell& a, const Cell& b) {
        return a.potential < b.potential;
    };
    std::priority_queue<Cell, std::vector<Cell>, decltype(lessPromising)> queue(lessPromising);
    const double side = std::max(shortSide, longSide / maxCellsAlong);
    const double half = side / 2.0;
    // at most the cells the side allows along each edge: far from the origin a tiny side added
    // to x would not move it
    const int cap = int(maxCellsAlong) + 2;
    int i = 0;
    for (double x = box.left(); x < box.right() && i < cap; x += side, ++i) {
        int j = 0;
        for (double y = box.top(); y < box.bottom() && j < cap; y += side, ++j)
            queue.emplace(QPointF(x + half, y + half), half, rings);
    }

    // Start from the better of the area centroid and the box centre, which settles simple
    // shapes at once.
    Cell best(areaCentroid(rings.front()), 0.0, rings);
    const Cell boxCell(box.center(), 0.0, rings);
    if (boxCell.distance > best.distance)
        best = boxCell;

    // a bound on the work for shapes whose edges are too many or too close to settle at this
    // precision; the best cell so far is then the answer
    constexpr long maxSplits = 200000;
    long splits = 0;
    while (!queue.empty()) {
        const Cell cell = queue.top();
        queue.pop();
        if (cell.distance > best.distance)
            best = cell;
        // also ends on NaN, which coordinates beyond a double's range give
        if (!(cell.potential - best.distance > precision) || ++splits > maxSplits)
            continue;
        const double h = cell.half / 2.0;
        for (const QPointF offset :
             {QPointF(-h, -h), QPointF(h, -h), QPointF(-h, h), QPointF(h, h)})
            queue.emplace(cell.centre + offset, h, rings);
    }
    if (distance)
        *distance = best.distance;
    return best.centre;
}
