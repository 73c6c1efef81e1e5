#pragma once

#include "planes/planeBase.h"

#include <vector>

class TargaImage;

// The landscape plane: a map picture with one region per table row.
class planeMap : public planeBase
{
public:
    planeMap() = default;
    ~planeMap() override;

    void setData(std::vector<int> columns, DataTable* table) override;
    void drawContent() override;
    void hitTest(float u, float v) override;

    unsigned int mapTexture = 0;
    std::vector<unsigned int> regionTextures;
    std::vector<TargaImage*> regionImages; // owned
};
