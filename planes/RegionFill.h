#pragma once

#include "planes/RegionMask.h"

#include <QColor>
#include <array>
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

    // Paints `colour` into every texel of `rgba` that no region took where the map picture
    // `land` (RGBA bytes of the same size, rows bottom-up) is fully opaque: land that no row
    // stands for. Returns how many texels it painted.
    static int paintUncovered(std::vector<uint8_t>& rgba, const std::vector<uint8_t>& land,
                              const QColor& colour);
    // Fewer uncovered texels than this are the map's own border strokes, not a region.
    static constexpr int leastUncovered = 24;

    // The box of `width` by `height` texels, 6 texels in from a corner of the plane, that covers
    // the fewest filled texels of `rgba` (left, bottom, right, top). Ties go to the lower right,
    // then the lower left, the upper right and the upper left.
    static std::array<float, 4> emptiestCorner(const std::vector<uint8_t>& rgba, float width,
                                               float height);
};
