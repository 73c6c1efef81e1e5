#pragma once

#include "StateShape.h"

#include <QColor>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

// The state map laid out on the landscape plane's 1024 x 768 texture: where each state's
// pixels are, which pixel belongs to whom, each state's anchor and fill colour. No drawing here;
// make_map paints the pictures from it. Coordinates are image pixels, y downwards.
class UsaMap
{
public:
    static constexpr int width = 1024;
    static constexpr int height = 768;
    static constexpr int margin = 20;

    struct Region
    {
        QString name;
        QPainterPath path; // the state's outline fitted to the picture
        QRect box;         // bounds of the pixels it owns
        // The anchor, a pixel corner near the state's visual centre. Corners keep the cut-out's
        // offsets whole: the anchor is (corner.x / 1024, (768 - corner.y) / 768) in plane units.
        QPoint corner;
        double inset = 0.0; // distance of the visual centre to the state's edge, in pixels
        QColor fill;
    };

    // Lays out the shapes, fits them into the picture and works out ownership, anchors and
    // colours. False with a message when a state owns no pixel or no anchor can be found.
    bool build(const std::vector<StateShape>& shapes, QString* error);

    // The region that owns pixel (x, y), or -1 for the background and outside the picture.
    int ownerAt(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return -1;
        return int(owners[size_t(y) * width + size_t(x)]) - 1;
    }

    std::vector<Region> regions;

private:
    void rasteriseOwners();
    bool placeAnchor(Region& region, int index, const std::vector<StateShape>& shapes,
                     const QTransform& fit, QString* error);
    void assignColours();

    std::vector<uint8_t> owners; // region index + 1 per pixel, 0 for background
};
