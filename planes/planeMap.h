#pragma once

#include "planes/MapLayout.h"
#include "planes/planeBase.h"

#include <vector>

class TargaImage;

// The landscape plane: a map picture with one region per table row.
class planeMap : public planeBase
{
public:
    planeMap() = default;
    ~planeMap() override;

    // columns: [0] the region name (also its picture's file name), [1] the anchor's x, [2] its y.
    void setData(std::vector<int> columns, DataTable* table) override;
    void drawContent() override;
    void hitTest(float u, float v) override;
    int itemAt(float u, float v) const override;

    // The regions' pictures as the hit test sees them, in row order.
    std::vector<MapLayout::Picture> pictures() const;

    unsigned int mapTexture = 0;
    std::vector<unsigned int> regionTextures; // 0 for a region without a picture
    std::vector<TargaImage*> regionImages;    // owned; empty images for regions without a picture
};
