// Draws the five handle pictures of a plane into nav/. Each picture is drawn at its pixel size on
// the plane's 1024 x 768 texture with its lower-left corner at a fixed spot, while the areas that
// react to the mouse are fixed in plane units; so every picture is sized and laid out to show
// exactly where its handle reacts.
//
// Usage: make_icons <output folder>

#include "TgaWriter.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QtMath>
#include <cmath>
#include <cstdio>

namespace {

constexpr double textureWidth = 1024.0;
constexpr double textureHeight = 768.0;

const QColor panelFill(16, 18, 26, 150);
const QColor panelEdge(255, 255, 255, 210);
const QColor glyphFill(255, 255, 255, 240);
const QColor glyphEdge(10, 12, 20, 230);

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A handle area in the picture's own pixels (y down), from its bounds in plane units and the
// picture's size and corner on the texture.
QRectF areaInPicture(double u0, double u1, double v0, double v1, int cornerX, int cornerY,
                     int pictureHeight)
{
    const double left = u0 * textureWidth - cornerX;
    const double right = u1 * textureWidth - cornerX;
    const double top = pictureHeight - (v1 * textureHeight - cornerY);
    const double bottom = pictureHeight - (v0 * textureHeight - cornerY);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void drawPanel(QPainter& painter, const QRectF& area, double radius)
{
    painter.setPen(QPen(panelEdge, 1.5));
    painter.setBrush(panelFill);
    painter.drawRoundedRect(area.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
}

// A white glyph with a dark rim, so it reads on light and dark charts alike.
void drawGlyph(QPainter& painter, const QPainterPath& path)
{
    painter.setPen(QPen(glyphEdge, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(glyphFill);
    painter.drawPath(path);
}

// Round-capped white strokes with a dark rim.
void drawStrokes(QPainter& painter, const QPainterPath& path, double width)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(glyphEdge, width + 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(QPen(glyphFill, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

// A hinge along one edge of the plane: the plane turns about this edge. `along` is the length
// of the strip, `across` its thickness; the strip is drawn lying along x and turned for the
// left edge.
void drawHinge(QPainter& painter, double along, double across)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(panelFill);
    painter.drawRect(QRectF(0, 0, along, across));
    // the inner border, where the plane's chart begins
    painter.setPen(QPen(panelEdge, 1.5));
    painter.drawLine(QPointF(0, 0.75), QPointF(along, 0.75));

    // the pin, with a gap for the turn sign in the middle, and knuckles on it at even spacing
    const double middle = across / 2.0 + 0.5;
    const double thickness = across - 9.0;
    const double gap = thickness / 2 + 6.0;
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
    painter.drawLine(QPointF(4, middle), QPointF(along / 2 - gap, middle));
    painter.drawLine(QPointF(along / 2 + gap, middle), QPointF(along - 4, middle));
    const int knuckles = along > 900 ? 7 : 5;
    const double knuckleLength = 44.0;
    painter.setPen(QPen(glyphEdge, 1.5));
    painter.setBrush(QColor(235, 235, 240, 225));
    for (int i = 0; i < knuckles; ++i) {
        if (i == knuckles / 2)
            continue;
        const double centre = along * (i + 0.5) / knuckles;
        painter.drawRoundedRect(
            QRectF(centre - knuckleLength / 2, middle - thickness / 2, knuckleLength, thickness),
            thickness / 2, thickness / 2);
    }

    // the middle one turns: an open ring with an arrow head
    const QPointF centre(along / 2, middle);
    const double radius = thickness / 2 + 0.5;
    const QRectF circle(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    const double start = 70.0;
    const double sweep = 250.0;
    QPainterPath ring;
    ring.arcMoveTo(circle, start);
    ring.arcTo(circle, start, sweep);
    drawStrokes(painter, ring, 2.0);
    const double end = qDegreesToRadians(start + sweep);
    const QPointF onRing = centre + QPointF(std::cos(end), -std::sin(end)) * radius;
    const QPointF forward(-std::sin(end), -std::cos(end));
    const QPointF outward(std::cos(end), -std::sin(end));
    QPainterPath head;
    head.moveTo(onRing + forward * 5.5);
    head.lineTo(onRing + outward * 4.5 - forward * 1.5);
    head.lineTo(onRing - outward * 4.5 - forward * 1.5);
    head.closeSubpath();
    drawGlyph(painter, head);
}

QImage bookIcon()
{
    // Left edge, u < 0.02: about 20 pixels across the full height.
    const int width = int(std::lround(0.02 * textureWidth));
    const int height = int(textureHeight);
    QImage image = blank(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn as a horizontal strip with its inner border on top, turned so that border faces
    // right, toward the chart.
    painter.translate(width, 0);
    painter.rotate(90);
    drawHinge(painter, height, width);
    return image;
}

QImage garageIcon()
{
    // Bottom edge, v < 0.03: about 23 pixels up, the full width.
    const int width = int(textureWidth);
    const int height = int(std::lround(0.03 * textureHeight));
    QImage image = blank(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawHinge(painter, width, height);
    return image;
}

QPainterPath moveCross(const QPointF& centre, double halfWidth, double halfHeight)
{
    const double shaft = 7.0; // half the shaft's thickness
    const double head = 19.0; // half the arrow head's width
    const double tip = 28.0;  // arrow head length
    const double x = halfWidth;
    const double y = halfHeight;
    const QPolygonF outline({{x, 0},           {x - tip, -head},   {x - tip, -shaft},
                             {shaft, -shaft},  {shaft, -y + tip},  {head, -y + tip},
                             {0, -y},          {-head, -y + tip},  {-shaft, -y + tip},
                             {-shaft, -shaft}, {-x + tip, -shaft}, {-x + tip, -head},
                             {-x, 0},          {-x + tip, head},   {-x + tip, shaft},
                             {-shaft, shaft},  {-shaft, y - tip},  {-head, y - tip},
                             {0, y},           {head, y - tip},    {shaft, y - tip},
                             {shaft, shaft},   {x - tip, shaft},   {x - tip, head}});
    QPainterPath path;
    path.addPolygon(outline.translated(centre));
    path.closeSubpath();
    return path;
}

QImage dragIcon()
{
    // Placed at (384, 256); 256 x 256 centres it on the middle of the plane, where the handle
    // area 0.4 < u, v < 0.6 (205 x 154 pixels) is.
    const int size = 256;
    QImage image = blank(size, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = areaInPicture(0.4, 0.6, 0.4, 0.6, 384, 256, size);
    drawPanel(painter, area, 14);
    drawGlyph(painter, moveCross(area.center(), area.width() / 2 - 14, area.height() / 2 - 12));
    return image;
}

QImage deleteIcon()
{
    // Placed at (950, 700); the handle area is 0.94 < u < 0.98, 0.92 < v < 0.98.
    const int width = 66;
    const int height = 59;
    QImage image = blank(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = areaInPicture(0.94, 0.98, 0.92, 0.98, 950, 700, height);
    painter.setPen(QPen(panelEdge, 1.5));
    painter.setBrush(QColor(150, 24, 24, 190));
    painter.drawRoundedRect(area.adjusted(0.75, 0.75, -0.75, -0.75), 7, 7);
    const QPointF c = area.center();
    const double arm = 11.0;
    QPainterPath cross;
    cross.moveTo(c + QPointF(-arm, -arm));
    cross.lineTo(c + QPointF(arm, arm));
    cross.moveTo(c + QPointF(arm, -arm));
    cross.lineTo(c + QPointF(-arm, arm));
    drawStrokes(painter, cross, 5.0);
    return image;
}

QImage zoomIcon()
{
    // Placed at (890, 700); the handle area is 0.88 < u < 0.92, 0.92 < v < 0.98.
    const int width = 63;
    const int height = 59;
    QImage image = blank(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = areaInPicture(0.88, 0.92, 0.92, 0.98, 890, 700, height);
    drawPanel(painter, area, 7);
    const QPointF lens = area.center() + QPointF(-3.5, -4.0);
    const double radius = 10.0;
    const double diagonal = std::sqrt(0.5);
    QPainterPath magnifier;
    magnifier.addEllipse(lens, radius, radius);
    magnifier.moveTo(lens + QPointF(radius, radius) * diagonal);
    magnifier.lineTo(lens + QPointF(radius + 10.0, radius + 10.0) * diagonal + QPointF(2, 2));
    drawStrokes(painter, magnifier, 4.0);
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    // Painting on images needs no window; the offscreen platform keeps this working on a
    // build machine without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;

    const struct
    {
        const char* name;
        QImage image;
    } icons[] = {{"book.tga", bookIcon()},
                 {"garage.tga", garageIcon()},
                 {"drag.tga", dragIcon()},
                 {"delete.tga", deleteIcon()},
                 {"zoom.tga", zoomIcon()}};
    for (const auto& icon : icons) {
        const QString path = folder.filePath(QString::fromLatin1(icon.name));
        if (!writeTga(icon.image, path)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
