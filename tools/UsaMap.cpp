#include "UsaMap.h"

#include "PoleOfInaccessibility.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <set>

namespace {

QPainterPath outlinePath(const StateShape& shape, const QTransform& fit)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const auto& polygon : shape.polygons)
        for (const QPolygonF& ring : polygon)
            path.addPolygon(fit.map(ring));
    return path;
}

double ringArea(const QPolygonF& ring)
{
    double twice = 0.0;
    for (int i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        twice += ring[j].x() * ring[i].y() - ring[i].x() * ring[j].y();
    return std::abs(twice) / 2.0;
}

// Calm colours: many hues, low saturation, high value, spaced by the golden angle so that
// consecutive ones differ.
std::vector<QColor> calmPalette(int count)
{
    std::vector<QColor> palette;
    for (int i = 0; i < count; ++i) {
        const double hue = std::fmod(i * 137.508, 360.0) / 360.0;
        const double saturation = 0.20 + 0.07 * (i % 3);
        const double value = 0.93 - 0.05 * ((i / 3) % 2);
        palette.push_back(QColor::fromHsvF(float(hue), float(saturation), float(value)));
    }
    return palette;
}

// A rough perceptual distance ("redmean" weighted RGB).
double colourDistance(const QColor& a, const QColor& b)
{
    const double r = (a.red() + b.red()) / 2.0;
    const double dr = a.red() - b.red();
    const double dg = a.green() - b.green();
    const double db = a.blue() - b.blue();
    return std::sqrt((2.0 + r / 256.0) * dr * dr + 4.0 * dg * dg +
                     (2.0 + (255.0 - r) / 256.0) * db * db);
}

} // namespace

bool UsaMap::build(const std::vector<StateShape>& shapes, QString* error)
{
    QRectF bounds;
    for (const StateShape& shape : shapes)
        for (const auto& polygon : shape.polygons)
            for (const QPolygonF& ring : polygon)
                bounds = bounds.united(ring.boundingRect());
    if (bounds.isEmpty()) {
        *error = QStringLiteral("no outlines");
        return false;
    }
    const double scale = std::min((width - 2.0 * margin) / bounds.width(),
                                  (height - 2.0 * margin) / bounds.height());
    QTransform fit;
    fit.translate(width / 2.0, height / 2.0);
    fit.scale(scale, scale);
    fit.translate(-bounds.center().x(), -bounds.center().y());

    regions.clear();
    for (const StateShape& shape : shapes)
        regions.push_back({shape.name, outlinePath(shape, fit), {}, {}, 0.0, {}});
    rasteriseOwners();
    for (size_t i = 0; i < regions.size(); ++i)
        if (!placeAnchor(regions[i], int(i), shapes, fit, error))
            return false;
    assignColours();
    return true;
}

// Who owns a pixel is decided once, by filling every outline without antialiasing into one
// raster of region numbers: a pixel belongs to the state whose fill covers it, and where two
// fills meet on a shared border the later one takes the pixel, so no two states ever claim the
// same pixel. The map's land pixels and every cut-out's opaque pixels are read from this raster.
void UsaMap::rasteriseOwners()
{
    QImage raster(width, height, QImage::Format_RGB32);
    raster.fill(Qt::black);
    {
        QPainter painter(&raster);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        for (size_t i = 0; i < regions.size(); ++i)
            painter.fillPath(regions[i].path, QColor(qRgb(int(i) + 1, 0, 0)));
    }
    owners.assign(size_t(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(raster.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const int owner = qRed(line[x]);
            owners[size_t(y) * width + size_t(x)] = uint8_t(owner);
            if (owner > 0)
                regions[size_t(owner - 1)].box |= QRect(x, y, 1, 1);
        }
    }
}

// The anchor starts at the visual centre of the state's largest polygon (the mainland, not an
// island) and moves to the nearest pixel corner whose lower-left pixel, the one the plane's hit
// test reads at the anchor, is the state's own; corners ringed by four own pixels come first.
bool UsaMap::placeAnchor(Region& region, int index, const std::vector<StateShape>& shapes,
                         const QTransform& fit, QString* error)
{
    if (region.box.isEmpty()) {
        *error = QStringLiteral("%1 owns no pixel").arg(region.name);
        return false;
    }
    const StateShape& shape = shapes[size_t(index)];
    const std::vector<QPolygonF>* largest = nullptr;
    double largestArea = -1.0;
    for (const auto& polygon : shape.polygons) {
        const double area = ringArea(polygon.front());
        if (area > largestArea) {
            largestArea = area;
            largest = &polygon;
        }
    }
    std::vector<QPolygonF> rings;
    for (const QPolygonF& ring : *largest)
        rings.push_back(fit.map(ring));
    const QPointF pole = poleOfInaccessibility(rings, 0.1, &region.inset);

    const auto own = [&](int x, int y) { return ownerAt(x, y) == index; };
    double bestScore = INFINITY;
    const int cx = int(std::lround(pole.x()));
    const int cy = int(std::lround(pole.y()));
    for (int y = cy - 6; y <= cy + 6; ++y) {
        for (int x = cx - 6; x <= cx + 6; ++x) {
            if (!own(x - 1, y))
                continue;
            const bool ringed = own(x, y) && own(x - 1, y - 1) && own(x, y - 1);
            const double score = std::hypot(x - pole.x(), y - pole.y()) + (ringed ? 0.0 : 100.0);
            if (score < bestScore) {
                bestScore = score;
                region.corner = QPoint(x, y);
            }
        }
    }
    if (bestScore == INFINITY) {
        *error = QStringLiteral("%1: no own pixel near its visual centre").arg(region.name);
        return false;
    }
    return true;
}

// Every state gets its own colour; each in turn, the most crowded first, takes the free
// palette colour that stands farthest from the colours of its neighbours already painted.
void UsaMap::assignColours()
{
    const size_t count = regions.size();
    std::vector<std::set<size_t>> neighbours(count);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int a = ownerAt(x, y);
            if (a < 0)
                continue;
            for (const int b : {ownerAt(x + 1, y), ownerAt(x, y + 1), ownerAt(x + 1, y + 1)}) {
                if (b >= 0 && b != a) {
                    neighbours[size_t(a)].insert(size_t(b));
                    neighbours[size_t(b)].insert(size_t(a));
                }
            }
        }
    }
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return neighbours[a].size() > neighbours[b].size();
    });

    const std::vector<QColor> palette = calmPalette(int(count));
    std::vector<bool> taken(count, false);
    std::vector<bool> painted(count, false);
    for (const size_t region : order) {
        size_t choice = 0;
        double choiceDistance = -1.0;
        for (size_t c = 0; c < palette.size(); ++c) {
            if (taken[c])
                continue;
            double nearest = INFINITY;
            for (const size_t n : neighbours[region])
                if (painted[n])
                    nearest = std::min(nearest, colourDistance(palette[c], regions[n].fill));
            if (nearest > choiceDistance) {
                choiceDistance = nearest;
                choice = c;
            }
        }
        taken[choice] = true;
        painted[region] = true;
        regions[region].fill = palette[choice];
    }
}
