#pragma once

#include "planes/PlaneStyle.h"

#include <vector>

// What an add-plane command asks the view for: kind, table columns, placement in whole numbers,
// and how the plane colours, orders and thins its items.
struct PlaneRequest
{
    int kind = 0;
    std::vector<int> columns;
    int posX = 0;
    int posY = 0;
    int posZ = 0;
    int rotX = 0;
    int rotY = 0;
    PlaneStyle style;
};
