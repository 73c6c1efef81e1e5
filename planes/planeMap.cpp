#include "view/OpenGL.h"

#include "planes/planeMap.h"

#include "planes/TargaImage.h"

planeMap::~planeMap()
{
    for (TargaImage* image : regionImages)
        delete image;
}

void planeMap::setData(std::vector<int> columns, DataTable* table)
{
    (void)columns;
    (void)table;
}

void planeMap::drawContent() {}

void planeMap::hitTest(float u, float v)
{
    (void)u;
    (void)v;
    highlighted = -1;
}
