// Laying out a map set of many regions, as plexima-mapset does before it paints: half of them a
// grid of small squares over the picture, half far too small for a pixel and crowded into a
// cluster, so each must find the nearest pixel a neighbour can spare. The closing ratio is the
// time at 100,000 regions over the time at 10,000; near-linear work keeps it near 10.

#include "Benchmark.h"

#include "MapSetLayout.h"

#include <QElapsedTimer>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

RegionShape square(const QString& name, double x, double y, double side)
{
    return {name,
            {{QPolygonF({QPointF(x, y), QPointF(x + side, y), QPointF(x + side, y + side),
                         QPointF(x, y + side), QPointF(x, y)})}}};
}

std::vector<RegionShape> crowdedLayer(int count)
{
    std::vector<RegionShape> shapes;
    const int grid = count / 2;
    const int columns = int(std::ceil(std::sqrt(grid * 4.0 / 3.0)));
    const double side = 1000.0 / columns;
    for (int i = 0; i < grid; ++i)
        shapes.push_back(
            square(QStringLiteral("g%1").arg(i), (i % columns) * side, (i / columns) * side, side));
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return double(seed >> 8) / double(1u << 24);
    };
    for (int i = grid; i < count; ++i) {
        const double x = 495.0 + 10.0 * next();
        const double y = 370.0 + 10.0 * next();
        shapes.push_back(square(QStringLiteral("t%1").arg(i), x, y, 0.001));
    }
    return shapes;
}

double layoutSeconds(int count)
{
    const std::vector<RegionShape> shapes = crowdedLayer(count);
    MapSetLayout layout;
    layout.allowInsets = true;
    QString error;
    QElapsedTimer clock;
    clock.start();
    if (!layout.build(shapes, &error)) {
        std::fprintf(stderr, "layout of %d regions failed: %s\n", count, qPrintable(error));
        return NAN;
    }
    const double seconds = double(clock.nsecsElapsed()) * 1e-9;
    int tiny = 0;
    for (const MapSetLayout::Region& region : layout.regions)
        tiny += region.tiny ? 1 : 0;
    std::printf("layout of %d regions (%d too small for a pixel): %.2f s\n", count, tiny, seconds);
    std::fflush(stdout);
    return seconds;
}

void mapsetLayout()
{
    const double small = layoutSeconds(10000);
    const double large = layoutSeconds(100000);
    Benchmark::reportRatio("mapset_100k", large / small);
}

} // namespace

PLEXIMA_BENCHMARK("mapset_100k", false, mapsetLayout);
