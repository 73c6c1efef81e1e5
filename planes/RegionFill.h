#pragma once

#include "planes/RegionMask.h"

#include <QColor>
#include <cstdint>
#include <functional>
#include <vector>

// A map's regions filled with colours, as one picture over the plane's 1024 x 768 texture: each
// texel a region's cut-out covers takes the region's colour, darkened where it borders another
// region or the outside, so neighbours of like colour stay apart; every other texel stays clear.
// Where cut-outs overlap, the earlier row wins, as in picking.
class RegionFill
{
public:
    // How much of its colour an edge texel keeps.
    static constexpr float edgeShade = 0.6f;

    // RGBA bytes, rows bottom-up, for `rows` rows: each row's mask from maskOf and colour from
    // colourOf (asked only for rows whose mask covers something).
    static std::vector<uint8_t> paint(int rows, const std::function<RegionMask(int)>& maskOf,
                                      const std::function<QColor(int)>& colourOf);
};
