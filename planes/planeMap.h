#pragma once

#include "kept/KeptLayer.h"
#include "planes/ColourScale.h"
#include "planes/MapLayout.h"
#include "planes/OutlineFont.h"
#include "planes/planeBase.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <array>
#include <memory>
#include <vector>

class RegionPictures;

// A line for each region picture a map plane reads ("load map/<name>.tga"), at debug level; off
// by default, where one line counts them.
Q_DECLARE_LOGGING_CATEGORY(mapPictureLog)
class TargaImage;

// The landscape plane: a map picture with one region per table row.
class planeMap : public planeBase
{
public:
    planeMap();
    ~planeMap() override;

    // columns: [0] the region name (also its picture's file name), [1] the anchor's x, [2] its y.
    void setData(std::vector<int> columns, const std::shared_ptr<const DataTable>& table) override;
    // The map with its highlight. The map and its dots without a highlight are drawn once and
    // kept, so a highlight copies them and draws the region's picture and the dots near it.
    void drawContent() override;
    // The whole map: picture, the picture of region `lit` (none for -1), the outlines and the
    // dots it shows.
    void drawMap(int lit);
    void hitTest(float u, float v) override;
    int itemAt(float u, float v) const override;
    // A row's anchor comes from its x and y cells, NaN when either is not a finite number.
    int itemCount() const override;
    Point3 itemPoint(int item) const override;
    std::vector<Point3> anchors() const override;

    // The picture of a row's region: its slot in regionPictures (-1 for none), the image (an
    // empty one for none) and its texture (0 for none).
    int pictureSlot(int row) const;
    const TargaImage* regionImage(int row) const;
    unsigned int regionTexture(int row) const;
    // The side in pixels of a row's anchor dot: 5, or less where the region's cut-out is too
    // small for it (RegionMask::dotSize; 0: no dot). A row without a cut-out, or with one without
    // alpha, keeps 5.
    int dotSize(int row) const;
    // The cut-out of a row as drawn, for its mask.
    MapLayout::Picture picture(int row) const;
    // Whether the map draws only the dots of rows lit at the moment (highlighted, picked or
    // linked): a coloured map with "auto" dots. Otherwise it draws every dot or, with "none",
    // none.
    bool dotsGiveWay() const;
    bool showsDot(int row) const;
    // The rows the scene's links end at on this map now; wanted only while dots give way.
    bool wantsLinkedItems() const override { return dotsGiveWay(); }
    // Where the legend stands, in texels (left, bottom, right, top): the corner with the fewest
    // region texels under it.
    std::array<float, 4> legendBox() const;
    // Whether some region is drawn as missing, so the legend lists "no data".
    bool listsNoData() const { return noData; }
    // The outlines of the map set's groups, when it has them (0 for none).
    unsigned int outlineTexture = 0;

    static constexpr int largestDot = 5;
    // Dots of one size, from this many on, are laid into one picture on the CPU and drawn as one
    // textured rectangle, the very pixels the driver's points would cover.
    size_t splatDots = 20000;

    // The table the map was made from, shared, and the name, x and y columns.
    std::shared_ptr<const DataTable> table;
    std::vector<int> columns;
    unsigned int mapTexture = 0;
    // Owns the images, one per picture file read, within the plane's pixel budget. Rows naming
    // the same file share one image and one texture.
    std::unique_ptr<RegionPictures> regionPictures;
    // One texture per entry of regionPictures, 0 where there is nothing to show.
    std::vector<unsigned int> pictureTextures;
    // The map and its dots without a highlight, kept.
    KeptLayer base;
    // With a colour column: its scale, the regions filled by value (one texture over the plane)
    // and the font of the legend.
    ColourScale colours;
    unsigned int fillTexture = 0;
    OutlineFont font;

private:
    // The map with the regions of the pick of many rows lit: the kept map, their pictures in
    // row order, and every dot again.
    void drawPicked();
    int column(std::size_t i) const;
    // Draws a region's picture centred on its anchor; returns the box it covers, in plane units
    // (left, bottom, right, top).
    std::array<float, 4> drawRegion(int row);
    // The dots whose anchors lie in the box.
    void drawDots(const std::array<float, 4>& box);
    // Lays dots of one size into one picture (DotSquares) and draws it; false where the
    // matrices do not map plane units straight to pixels, and the points are left to the driver.
    bool splatDotsOf(const std::vector<float>& points, int size);
    // The regions filled by the colour column's values, and their legend.
    void makeFill();
    void drawLegend();
    // The outlines over the regions, read once when the map is first drawn.
    void drawOutlines();
    // The map without or with its dots; drawMap is the latter.
    void drawLayer(int lit, bool dots);
    bool outlinesRead = false;
    QByteArray outlinePath;
    std::array<float, 4> legendPlace{680.0f, 6.0f, 1018.0f, 50.0f};
    // Some region is drawn as missing: the legend lists "no data".
    bool noData = false;
    // Each row's slot in regionPictures; empty when no row has a picture.
    std::vector<int> rowSlots;
    // The dot size of each entry of regionPictures.
    std::vector<uint8_t> slotDots;
};
