#include "MapSetLayout.h"

#include "PoleOfInaccessibility.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <set>

namespace {

QPainterPath outlinePath(const RegionShape& shape, const QTransform& fit)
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

// The visual centre of the region's largest polygon (the mainland, not an island), in picture
// pixels; `inset` receives its distance to the edges.
QPointF visualCentre(const RegionShape& shape, const QTransform& fit, double* inset = nullptr)
{
    const std::vector<QPolygonF>* largest = nullptr;
    double largestArea = -1.0;
    for (const auto& polygon : shape.polygons) {
        if (polygon.empty())
            continue;
        const double area = ringArea(polygon.front());
        if (area > largestArea) {
            largestArea = area;
            largest = &polygon;
        }
    }
    if (!largest) {
        if (inset)
            *inset = 0.0;
        return {};
    }
    std::vector<QPolygonF> rings;
    for (const QPolygonF& ring : *largest)
        rings.push_back(fit.map(ring));
    return poleOfInaccessibility(rings, 0.1, inset);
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

bool MapSetLayout::build(const std::vector<RegionShape>& shapes, QString* error)
{
    QRectF bounds;
    for (const RegionShape& shape : shapes)
        for (const auto& polygon : shape.polygons)
            for (const QPolygonF& ring : polygon)
                bounds = bounds.united(ring.boundingRect());
    if (shapes.empty() || !(bounds.width() > 0.0 || bounds.height() > 0.0)) {
        *error = QStringLiteral("no outlines");
        return false;
    }
    if (width <= 2 * margin || height <= 2 * margin) {
        *error = QStringLiteral("the picture is too small");
        return false;
    }
    // A layer of one thin line still gets a finite scale from its longer side.
    const double sx = bounds.width() > 0.0 ? (width - 2.0 * margin) / bounds.width() : INFINITY;
    const double sy = bounds.height() > 0.0 ? (height - 2.0 * margin) / bounds.height() : INFINITY;
    const double scale = std::min(sx, sy);
    QTransform fit;
    fit.translate(width / 2.0, height / 2.0);
    fit.scale(scale, scale);
    fit.translate(-bounds.center().x(), -bounds.center().y());

    regions.clear();
    for (const RegionShape& shape : shapes)
        regions.push_back({shape.name, outlinePath(shape, fit), {}, {}, 0.0, {}, false});
    rasteriseOwners();
    giveTinyRegionsAPixel(shapes, fit);
    for (size_t i = 0; i < regions.size(); ++i)
        if (!placeAnchor(regions[i], int(i), shapes, fit, error))
            return false;
    assignColours();
    return true;
}

// Who owns a pixel is decided once, by filling every outline without antialiasing into one
// raster of region numbers: a pixel belongs to the region whose fill covers it, and where two
// fills meet on a shared border the later one takes the pixel, so no two regions ever claim the
// same pixel. The map's land pixels and every cut-out's opaque pixels are read from this raster.
void MapSetLayout::rasteriseOwners()
{
    // region index + 1 in the 24 colour bits: without antialiasing a fill writes its colour
    // exactly
    QImage raster(width, height, QImage::Format_RGB32);
    raster.fill(Qt::black);
    {
        QPainter painter(&raster);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        for (size_t i = 0; i < regions.size(); ++i)
            painter.fillPath(regions[i].path, QColor(QRgb(0xff000000u | uint32_t(i + 1))));
    }
    owners.assign(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(raster.constScanLine(y));
        for (int x = 0; x < width; ++x)
            owners[size_t(y) * size_t(width) + size_t(x)] = line[x] & 0x00ffffffu;
    }
    updateBoxes();
}

void MapSetLayout::updateBoxes()
{
    for (Region& region : regions)
        region.box = QRect();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (const int owner = ownerAt(x, y); owner >= 0)
                regions[size_t(owner)].box |= QRect(x, y, 1, 1);
}

// A region too small to cover a pixel centre (an island at this scale) takes the pixel at
// its visual centre, or the nearest one that is sea or belongs to a region with pixels to spare,
// so that every region can be shown and picked and no pixel has two owners.
void MapSetLayout::giveTinyRegionsAPixel(const std::vector<RegionShape>& shapes,
                                         const QTransform& fit)
{
    std::vector<long long> counts(regions.size(), 0);
    for (const uint32_t owner : owners)
        if (owner > 0)
            ++counts[owner - 1];
    bool changed = false;
    for (size_t i = 0; i < regions.size(); ++i) {
        if (counts[i] > 0)
            continue;
        QPointF centre = visualCentre(shapes[i], fit);
        if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()))
            centre = QPointF(width / 2.0, height / 2.0);
        const int cx = std::clamp(int(std::floor(centre.x())), 0, width - 1);
        const int cy = std::clamp(int(std::floor(centre.y())), 0, height - 1);
        const int reach = std::max(width, height);
        bool placed = false;
        for (int r = 0; r < reach && !placed; ++r) {
            for (int y = cy - r; y <= cy + r && !placed; ++y) {
                for (int x = cx - r; x <= cx + r && !placed; ++x) {
                    if (std::max(std::abs(x - cx), std::abs(y - cy)) != r)
                        continue; // only the ring at distance r
                    if (x < 0 || y < 0 || x >= width || y >= height)
                        continue;
                    const int owner = ownerAt(x, y);
                    if (owner >= 0 && counts[size_t(owner)] <= 1)
                        continue;
                    if (owner >= 0)
                        --counts[size_t(owner)];
                    setOwner(x, y, int(i));
                    counts[i] = 1;
                    placed = true;
                }
            }
        }
        regions[i].tiny = placed;
        changed = changed || placed;
    }
    if (changed)
        updateBoxes();
}

// The anchor starts at the visual centre of the region's largest polygon (the mainland, not an
// island) and moves to the nearest pixel corner whose lower-left pixel, the one the plane's hit
// test reads at the anchor, is the region's own; corners ringed by four own pixels come first.
bool MapSetLayout::placeAnchor(Region& region, int index, const std::vector<RegionShape>& shapes,
                               const QTransform& fit, QString* error)
{
    if (region.box.isEmpty()) {
        *error = QStringLiteral("%1 owns no pixel").arg(region.name);
        return false;
    }
    QPointF pole = visualCentre(shapes[size_t(index)], fit, &region.inset);
    if (region.tiny || !std::isfinite(pole.x()) || !std::isfinite(pole.y()))
        pole = QRectF(region.box).center();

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
    // far from its centre (a ring-shaped region, or a tiny one pushed aside): the nearest own
    // pixel anywhere
    const bool foundNear = bestScore != INFINITY;
    for (int y = region.box.top(); !foundNear && y <= region.box.bottom(); ++y) {
        for (int x = region.box.left(); x <= region.box.right(); ++x) {
            if (!own(x, y))
                continue;
            const double score = std::hypot(x + 1 - pole.x(), y - pole.y());
            if (score < bestScore) {
                bestScore = score;
                region.corner = QPoint(x + 1, y);
            }
        }
    }
    if (bestScore == INFINITY) {
        *error = QStringLiteral("%1: no own pixel for its anchor").arg(region.name);
        return false;
    }
    return true;
}

// Every region gets its own colour; each in turn, the most crowded first, takes the free
// palette colour that stands farthest from the colours of its neighbours already painted.
void MapSetLayout::assignColours()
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
