#include "MapSetLayout.h"

#include "MapSetFit.h"
#include "PoleOfInaccessibility.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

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

struct Rgb
{
    int red;
    int green;
    int blue;
};

Rgb rgbOf(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return {rgb.red(), rgb.green(), rgb.blue()};
}

// A rough perceptual distance ("redmean" weighted RGB).
double colourDistance(const Rgb& a, const Rgb& b)
{
    const double r = (a.red + b.red) / 2.0;
    const double dr = a.red - b.red;
    const double dg = a.green - b.green;
    const double db = a.blue - b.blue;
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
    const MapSetFit fit(shapes, bounds, width, height, margin, allowInsets);
    insets = fit.insets;
    insetFrames = fit.insetFrames;

    regions.clear();
    for (size_t i = 0; i < shapes.size(); ++i)
        regions.push_back(
            {shapes[i].name, outlinePath(shapes[i], fit.transforms[i]), {}, {}, 0.0, {}, false});
    rasteriseOwners();
    giveTinyRegionsAPixel(shapes, fit.transforms);
    for (size_t i = 0; i < regions.size(); ++i)
        if (!placeAnchor(regions[i], int(i), shapes, fit.transforms[i], error))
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
// so that every region can be shown and picked and no pixel has two owners. Nearest is by rings
// of growing radius, and within the ring the first pixel row by row, left to right. Each row keeps
// skip lists to the next pixel not known to be taken, left and right, so the search costs a few
// steps per row whatever the crowd: a pixel once taken (by a tiny region, or as the last pixel of
// its region) is never free again, so skips are only ever added.
void MapSetLayout::giveTinyRegionsAPixel(const std::vector<RegionShape>& shapes,
                                         const std::vector<QTransform>& fits)
{
    std::vector<long long> counts(regions.size(), 0);
    for (const uint32_t owner : owners)
        if (owner > 0)
            ++counts[owner - 1];
    if (std::find(counts.begin(), counts.end(), 0) == counts.end())
        return;

    const size_t stride = size_t(width) + 1;
    std::vector<int> right(stride * size_t(height)); // next candidate at or right of x; width: none
    std::vector<int> left(stride * size_t(height)); // at x + 1: next candidate at or left of x, + 1
    for (size_t y = 0; y < size_t(height); ++y) {
        for (size_t x = 0; x < stride; ++x) {
            right[y * stride + x] = int(x);
            left[y * stride + x] = int(x);
        }
    }
    const auto isFree = [&](int x, int y) {
        const int owner = ownerAt(x, y);
        return owner < 0 || counts[size_t(owner)] > 1;
    };
    const auto find = [](int* links, int x) {
        while (links[x] != x) {
            links[x] = links[links[x]];
            x = links[x];
        }
        return x;
    };
    // the nearest free pixel of row y at or right of x (width for none), at or left of x (-1)
    const auto freeRight = [&](int y, int x) {
        int* links = &right[size_t(y) * stride];
        for (x = find(links, x); x < width && !isFree(x, y); x = find(links, x))
            links[x] = x + 1;
        return x;
    };
    const auto freeLeft = [&](int y, int x) {
        int* links = &left[size_t(y) * stride];
        for (int k = find(links, x + 1); k > 0; k = find(links, k)) {
            if (isFree(k - 1, y))
                return k - 1;
            links[k] = k - 1;
        }
        return -1;
    };

    bool changed = false;
    for (size_t i = 0; i < regions.size(); ++i) {
        if (counts[i] > 0)
            continue;
        QPointF centre = visualCentre(shapes[i], fits[i]);
        if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()))
            centre = QPointF(width / 2.0, height / 2.0);
        // clamped while a double: a centre far outside the picture fits no int
        const int cx = int(std::clamp(std::floor(centre.x()), 0.0, width - 1.0));
        const int cy = int(std::clamp(std::floor(centre.y()), 0.0, height - 1.0));
        const int reach = std::max(width, height);
        // the radius of the nearest free pixel: rows outwards until no nearer one can be found
        int radius = reach;
        for (int d = 0; d < reach && d < radius; ++d) {
            for (int side = 0; side < (d == 0 ? 1 : 2); ++side) {
                const int y = side == 0 ? cy - d : cy + d;
                if (y < 0 || y >= height)
                    continue;
                const int r = freeRight(y, cx);
                const int l = freeLeft(y, cx);
                const int dx = std::min(r < width ? r - cx : reach, l >= 0 ? cx - l : reach);
                radius = std::min(radius, std::max(d, dx));
            }
        }
        bool placed = false;
        for (int y = cy - radius; radius < reach && y <= cy + radius && !placed; ++y) {
            if (y < 0 || y >= height)
                continue;
            const int x = freeRight(y, std::max(cx - radius, 0));
            if (x > std::min(cx + radius, width - 1))
                continue;
            if (const int owner = ownerAt(x, y); owner >= 0)
                --counts[size_t(owner)];
            setOwner(x, y, int(i));
            counts[i] = 1;
            placed = true;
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
    pole =
        QPointF(std::clamp(pole.x(), -8.0, width + 8.0), std::clamp(pole.y(), -8.0, height + 8.0));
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
// palette colour that stands farthest from the colours of its neighbours already painted. The
// choice is among the first free colours in palette order, which the golden angle spreads round
// the hue circle: all of them for a map of a few hundred regions, a bounded number beyond, so
// colouring stays linear in the regions.
void MapSetLayout::assignColours()
{
    const size_t count = regions.size();
    // neighbour pairs, both ways, sorted: each region's neighbours are one run
    std::vector<uint64_t> pairs;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int a = ownerAt(x, y);
            if (a < 0)
                continue;
            for (const int b : {ownerAt(x + 1, y), ownerAt(x, y + 1), ownerAt(x + 1, y + 1)}) {
                if (b >= 0 && b != a) {
                    pairs.push_back(uint64_t(a) << 32 | uint64_t(b));
                    pairs.push_back(uint64_t(b) << 32 | uint64_t(a));
                }
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    std::vector<size_t> first(count + 1, 0);
    for (const uint64_t pair : pairs)
        ++first[size_t(pair >> 32) + 1];
    for (size_t i = 0; i < count; ++i)
        first[i + 1] += first[i];

    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return first[a + 1] - first[a] > first[b + 1] - first[b];
    });

    constexpr size_t candidates = 256;
    const std::vector<QColor> palette = calmPalette(int(count));
    std::vector<Rgb> paletteRgb;
    paletteRgb.reserve(count);
    for (const QColor& colour : palette)
        paletteRgb.push_back(rgbOf(colour));
    std::vector<Rgb> fills(count);
    // the next free palette colour at or after c (count for none)
    std::vector<size_t> nextFree(count + 1);
    for (size_t c = 0; c <= count; ++c)
        nextFree[c] = c;
    const auto freeFrom = [&](size_t c) {
        while (nextFree[c] != c) {
            nextFree[c] = nextFree[nextFree[c]];
            c = nextFree[c];
        }
        return c;
    };
    std::vector<bool> painted(count, false);
    for (const size_t region : order) {
        size_t choice = freeFrom(0);
        double choiceDistance = -1.0;
        size_t looked = 0;
        for (size_t c = choice; c < count && looked < candidates; c = freeFrom(c + 1), ++looked) {
            double nearest = INFINITY;
            for (size_t k = first[region]; k < first[region + 1]; ++k) {
                const auto n = size_t(pairs[k] & 0xffffffffu);
                if (painted[n])
                    nearest = std::min(nearest, colourDistance(paletteRgb[c], fills[n]));
            }
            if (nearest > choiceDistance) {
                choiceDistance = nearest;
                choice = c;
            }
            if (nearest == INFINITY)
                break; // no painted neighbour: every colour is as good as the first
        }
        nextFree[choice] = choice + 1;
        painted[region] = true;
        regions[region].fill = palette[choice];
        fills[region] = paletteRgb[choice];
    }
}
