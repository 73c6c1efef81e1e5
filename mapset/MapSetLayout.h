#pragma once

#include "RegionShape.h"

#include <QColor>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <cstdint>
#include <vector>

// A map laid out on a picture of width x height pixels (the landscape plane's texture is
// 1024 x 768): where each region's pixels are, which pixel belongs to whom, each region's anchor
// and fill colour. No drawing here; MapSetPainter paints the pictures from it. Coordinates are
// picture pixels, y downwards.
class MapSetLayout
{
public:
    static constexpr int margin = 20;

    struct Region
    {
        QString name;
        QPainterPath path; // the region's outline fitted to the picture
        QRect box;         // bounds of the pixels it owns
        // The anchor, a pixel corner near the region's visual centre. Corners keep the cut-out's
        // offsets whole: the anchor is (corner.x / width, (height - corner.y) / height) in plane
        // units.
        QPoint corner;
        double inset = 0.0; // distance of the visual centre to the region's edge, in pixels
        QColor fill;
        bool tiny = false; // its outline covered no pixel; it was given the one at its centre
    };

    explicit MapSetLayout(int pictureWidth = 1024, int pictureHeight = 768)
        : width(pictureWidth), height(pictureHeight)
    {
    }

    // Lays out the shapes, fits them into the picture and works out ownership, anchors and
    // colours. A region whose outline covers no pixel gets the pixel at its centre (marked
    // `tiny`). False with a message when there is nothing to draw or no anchor can be found.
    bool build(const std::vector<RegionShape>& shapes, QString* error);

    // The region that owns pixel (x, y), or -1 for the background and outside the picture.
    int ownerAt(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return -1;
        return int(owners[size_t(y) * size_t(width) + size_t(x)]) - 1;
    }

    // The anchor of region i in plane units, x left to right and y bottom to top.
    double anchorX(size_t i) const { return double(regions[i].corner.x()) / width; }
    double anchorY(size_t i) const { return double(height - regions[i].corner.y()) / height; }

    int width;
    int height;
    // Whether a few small groups of regions far from the bulk may be drawn as insets so that the
    // bulk fills the picture (see MapSetFit); off, one fit for all.
    bool allowInsets = false;
    std::vector<Region> regions;
    std::vector<std::vector<int>> insets; // per inset, its regions
    std::vector<QRectF> insetFrames;      // per inset, its frame

private:
    void rasteriseOwners();
    void updateBoxes();
    void giveTinyRegionsAPixel(const std::vector<RegionShape>& shapes,
                               const std::vector<QTransform>& fits);
    bool placeAnchor(Region& region, int index, const std::vector<RegionShape>& shapes,
                     const QTransform& fit, QString* error);
    void assignColours();
    void setOwner(int x, int y, int owner)
    {
        owners[size_t(y) * size_t(width) + size_t(x)] = uint32_t(owner + 1);
    }

    std::vector<uint32_t> owners; // region index + 1 per pixel, 0 for background
};
