/*
 * Each label goes into the first lane, the preferred one first, whose last label ends at least
 * `spacing` before x.
 */
#include "planes/BarLabelLanes.h"

#include <initializer_list>

int BarLabelLanes::place(float x, float width, int preferred)
{
    const int first = preferred == 1 ? 1 : 0;
    for (const int lane : {first, 1 - first}) {
        if (x >= laneEnd[lane] + spacing) {
            laneEnd[lane] = x + width;
            return lane;
        }
    }
    return -1;
}
