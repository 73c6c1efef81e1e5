#pragma once

#include <QImage>

class MapSetLayout;

// The pictures of a map set, painted from its layout.
namespace MapSetPainter {

// The map: antialiased fills and borders on a pale sea. Land pixels, those the owner raster
// gives to a region, are fully opaque; the sea has alpha 254, a difference no one sees once
// blended, which lets the map itself tell which pixels the cut-outs must cover.
QImage paintMap(const MapSetLayout& layout);

// Region `index`'s cut-out: its own pixels, opaque, in a bright tint with a darker edge;
// transparent elsewhere. The picture spans the region's pixels symmetrically around its anchor
// corner, so drawn centred on the anchor each pixel lands on the very map pixel it was cut from.
// Its size is even in both directions.
QImage paintCutOut(const MapSetLayout& layout, size_t index);

} // namespace MapSetPainter
