#pragma once

#include "planes/MapLayout.h"
#include "planes/planeBase.h"

#include <memory>
#include <vector>

class RegionPictures;
class TargaImage;

// The landscape plane: a map picture with one region per table row.
class planeMap : public planeBase
{
public:
    planeMap();
    ~planeMap() override;

    // columns: [0] the region name (also its picture's file name), [1] the anchor's x, [2] its y.
    void setData(std::vector<int> columns, const std::shared_ptr<const DataTable>& table) override;
    void drawContent() override;
    void hitTest(float u, float v) override;
    int itemAt(float u, float v) const override;

    // The regions' pictures as the hit test sees them, in row order.
    std::vector<MapLayout::Picture> pictures() const;

    unsigned int mapTexture = 0;
    // Per row. Rows naming the same picture share one image and one texture; a region without a
    // picture has texture 0 and an empty image.
    std::vector<unsigned int> regionTextures;
    std::vector<const TargaImage*> regionImages;
    // Owns the images, one per distinct picture file, within the plane's pixel budget.
    std::unique_ptr<RegionPictures> regionPictures;
    // One texture per entry of regionPictures, 0 where there is nothing to show.
    std::vector<unsigned int> pictureTextures;
};
