/*
 * Draws the map picture and the highlighted cut-outs, then corrects their pixels by the layout's
 * ownership. Both functions first paint smooth outlines with QPainter and then walk the scan
 * lines, setting each pixel's alpha from what ownerAt() answers. The layout must be built
 * beforehand and is only read here.
 */
#include "MapSetPainter.h"

#include "MapSetLayout.h"

#include <QPainter>
#include <algorithm>

namespace {

const QColor seaColour(0xf1, 0xf4, 0xf7);
const QColor borderColour(0x6e, 0x7b, 0x88);
const QColor highlightColour(0xff, 0xd8, 0x3a);
const QColor highlightEdge(0xc2, 0x41, 0x0c);

QColor mix(const QColor& a, const QColor& b, double t)
{
    // A straight blend per channel: t = 0 gives a, t = 1 gives b.
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

QImage MapSetPainter::paintMap(const MapSetLayout& layout)
{
    QImage image(layout.width, layout.height, QImage::Format_ARGB32);
    image.fill(seaColour);
    {
        // The painter lives in this block so that it has finished before the scan lines are
        // edited.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        for (const MapSetLayout::Region& region : layout.regions)
            painter.fillPath(region.path, region.fill);
        QPen border(borderColour, 0.7);
        border.setJoinStyle(Qt::RoundJoin);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(border);
        // Borders come in a second pass, or a neighbour's fill could cover part of them.
        for (const MapSetLayout::Region& region : layout.regions)
            painter.drawPath(region.path);
        for (const QRectF& frame : layout.insetFrames)
            painter.drawRect(frame);
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int owner = layout.ownerAt(x, y);
            if (owner >= 0 && layout.regions[size_t(owner)].tiny)
                line[x] = layout.regions[size_t(owner)].fill.rgb(); // too small for its fill
            // Ownership alone sets the alpha, so a border pixel over the sea still counts as sea.
            line[x] = (line[x] & 0x00ffffff) | (owner >= 0 ? 0xff000000u : 0xfe000000u);
        }
    }
    return image;
}

QImage MapSetPainter::paintCutOut(const MapSetLayout& layout, size_t index)
{
    const MapSetLayout::Region& region = layout.regions[index];
    const QPoint c = region.corner;
    const QRect& box = region.box;
    // QRect's right() is the last pixel inside, hence the + 1. A box from 10 to 19 with the corner
    // at 13 reaches 3 left and 7 right, so the picture is 14 wide and starts at 6.
    const int halfWidth = std::max({1, c.x() - box.left(), box.right() + 1 - c.x()});
    const int halfHeight = std::max({1, c.y() - box.top(), box.bottom() + 1 - c.y()});
    const QPoint origin(c.x() - halfWidth, c.y() - halfHeight);

    QImage image(2 * halfWidth, 2 * halfHeight, QImage::Format_ARGB32);
    image.fill(mix(region.fill, highlightColour, 0.8));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(-origin);
        // small regions keep most of their tint
        const double edge = std::clamp(region.inset / 4.0, 0.7, 1.6);
        // The width runs from 1.4 to 3.2 pixels; an inset of 4 gives 2. The pen is centred on the
        // outline, and what falls on pixels the region does not own is cleared below.
        QPen pen(highlightEdge, 2.0 * edge);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(region.path);
    }
    const QRgb clear = highlightEdge.rgb() & 0x00ffffff;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // ownerAt() gives -1 past the picture's edge, so the part of a cut-out reaching over
            // it comes out clear.
            const bool own = layout.ownerAt(origin.x() + x, origin.y() + y) == int(index);
            line[x] = own ? (line[x] | 0xff000000u) : clear;
        }
    }
    return image;
}
