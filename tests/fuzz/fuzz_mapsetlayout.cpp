// Feeds arbitrary bytes to the map-set layout as regions' outlines and checks what a map set
// relies on: either a refusal with a message, or every region with pixels of its own, an anchor
// whose lower-left pixel is its own, and a colour no other region has. Coordinates come as small
// whole numbers, so that outlines meet, cross and crowd, or, after a marker byte, as any double
// at all: huge, tiny, infinite or not a number.

#include "MapSetLayout.h"

#include <QGuiApplication>
#include <QSet>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

class Bytes
{
public:
    Bytes(const uint8_t* data, size_t length) : at(data), left(length) {}
    bool empty() const { return left == 0; }
    uint8_t byte()
    {
        if (left == 0)
            return 0;
        --left;
        return *at++;
    }
    double coordinate()
    {
        const uint8_t kind = byte();
        if (kind == 0xff && left >= sizeof(double)) {
            double value;
            std::memcpy(&value, at, sizeof value);
            at += sizeof value;
            left -= sizeof value;
            return value;
        }
        return double(int8_t(kind)) + byte() / 256.0;
    }

private:
    const uint8_t* at;
    size_t left;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t length)
{
    Bytes bytes(data, length);
    const bool insets = bytes.byte() & 1;
    std::vector<RegionShape> shapes;
    const int regions = 1 + bytes.byte() % 24;
    for (int r = 0; r < regions && !bytes.empty(); ++r) {
        RegionShape shape;
        shape.name = QString::number(r);
        const int polygons = 1 + bytes.byte() % 3;
        for (int p = 0; p < polygons && !bytes.empty(); ++p) {
            std::vector<QPolygonF> rings;
            const int ringCount = 1 + bytes.byte() % 2;
            for (int k = 0; k < ringCount; ++k) {
                QPolygonF ring;
                const int points = 3 + bytes.byte() % 10;
                for (int i = 0; i < points; ++i) {
                    const double x = bytes.coordinate();
                    ring << QPointF(x, bytes.coordinate());
                }
                rings.push_back(ring);
            }
            shape.polygons.push_back(rings);
        }
        shapes.push_back(shape);
    }

    MapSetLayout layout(128, 96);
    layout.allowInsets = insets;
    QString error;
    if (!layout.build(shapes, &error)) {
        require(!error.isEmpty(), "a refusal says why");
        return 0;
    }
    require(layout.regions.size() == shapes.size(), "one region per shape");
    QSet<QRgb> colours;
    for (size_t i = 0; i < layout.regions.size(); ++i) {
        const MapSetLayout::Region& region = layout.regions[i];
        require(!region.box.isEmpty(), "every region owns pixels");
        require(layout.ownerAt(region.corner.x() - 1, region.corner.y()) == int(i),
                "the anchor's pixel is the region's own");
        colours.insert(region.fill.rgb());
    }
    require(colours.size() == int(layout.regions.size()), "a colour per region");
    for (int y = 0; y < layout.height; ++y)
        for (int x = 0; x < layout.width; ++x)
            require(layout.ownerAt(x, y) < int(layout.regions.size()), "owners are regions");
    return 0;
}
