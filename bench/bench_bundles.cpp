/*
 * Measures what bundling links into ropes costs, on one synthetic table shown by three planes. The
 * planes take preset anchors, so the link geometry comes from the generated points. The curve
 * computation is timed first without drawing, then the scene's whole link drawing, each plain and
 * bundled. Only the drawing times enter the reported ratio; the curve times are printed for
 * comparison.
 */
#include "common/OpenGL.h"

#include "Benchmark.h"
#include "GlBench.h"

#include "../tests/FixedAnchors.h"
#include "../tests/SceneSupport.h"

#include "data/DataTable.h"
#include "links/LinkBundles.h"
#include "links/LinkCurves.h"
#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "planes/planePie.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <cstdio>
#include <memory>
#include <random>

namespace {

constexpr int groups = 50;

// A full link frame of `rows` rows over a map, a bar chart and a pie, the rows in `groups`
// groups by a text column whose regions lie together on the map, as a country's counties do.
void bundle10k()
{
    std::unique_ptr<GLWidget> view = GlBench::openView();
    if (!view) {
        std::printf("no OpenGL view\n");
        return;
    }
    PlaneScene* scene = view->scene;
    constexpr int rows = 10000;
    // One fixed seed feeds centres, values and anchors in sequence, so an added or moved draw
    // changes all the data after it.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Point3> groupCentres;
    // Centres stay within 0.1 to 0.9, and a region lies at most 0.04 from its centre, so the map
    // anchors stay inside 0 to 1.
    for (int g = 0; g < groups; ++g)
        groupCentres.push_back({0.1f + 0.8f * unit(random), 0.1f + 0.8f * unit(random), 0.0f});

    std::vector<std::vector<DataCell>> records;
    std::vector<Point3> regions;
    std::vector<Point3> bars;
    for (int r = 0; r < rows; ++r) {
        // Groups are dealt out in turn: rows 0, 50 and 100 share group 0, giving 200 rows a group.
        // Neighbouring bars therefore belong to different groups, while a group's map regions lie
        // close together.
        const int g = r % groups;
        DataCell name;
        name.text = QStringLiteral("row %1").arg(r);
        name.type = ColumnType::String;
        DataCell group;
        group.text = QStringLiteral("group %1").arg(g);
        group.type = ColumnType::String;
        std::vector<DataCell> cells{name, group};
        for (int c = 0; c < 3; ++c) {
            DataCell value;
            value.value = unit(random);
            value.type = ColumnType::Float;
            cells.push_back(value);
        }
        records.push_back(cells);
        const Point3& centre = groupCentres[static_cast<std::size_t>(g)];
        regions.push_back({centre.x + 0.08f * (unit(random) - 0.5f),
                           centre.y + 0.08f * (unit(random) - 0.5f), 0.0f});
        // Bars follow row order from left to right: row 0 stands at 0.05 and row 5000 at 0.5.
        bars.push_back({0.05f + 0.9f * float(r) / float(rows), unit(random), 0.0f});
    }
    DataTable table;
    table.setContent({QStringLiteral("name"), QStringLiteral("group"), QStringLiteral("a"),
                      QStringLiteral("b"), QStringLiteral("c")},
                     {ColumnType::String, ColumnType::String, ColumnType::Float, ColumnType::Float,
                      ColumnType::Float},
                     std::move(records));
    const auto snapshot = std::make_shared<const DataTable>(table);
    // One slice anchor for each of the three number columns the pie is given below, 2, 3 and 4.
    const std::vector<Point3> slices{{0.4f, 0.4f, 0.0f}, {0.6f, 0.5f, 0.0f}, {0.5f, 0.7f, 0.0f}};

    view->makeCurrent();
    scene->adoptPlane(new FixedAnchors<planeMap>(regions), PlaneKind::Map, snapshot, {0}, -8, 3,
                      -25, 0, 20);
    scene->adoptPlane(new FixedAnchors<planeBar>(bars), PlaneKind::Bar, snapshot, {0, 2}, -2, 3,
                      -22, 10, 0);
    scene->adoptPlane(new FixedAnchors<planePie>(slices), PlaneKind::Pie, snapshot, {2, 3, 4}, 4, 3,
                      -25, 0, -15);

    // The curve work alone, without OpenGL: every pair's curves, without and with the ropes.
    const LinkBundles byGroup = LinkBundles::byColumn(*snapshot, 1);
    std::vector<Point3> points;
    const auto curveWork = [&](bool bundled) {
        return GlBench::medianTime(11, [&] {
            scene->buildLinkChain();
            // Clearing keeps the vector's capacity, so later runs mostly measure curve work rather
            // than memory growth.
            points.clear();
            // Links join neighbours in the chain, so three chained planes give two pairs; a chain
            // of none or one gives no pass.
            for (std::size_t i = 0; i + 1 < scene->linkChain.size(); ++i) {
                const planeBase* a = scene->linkChain[i];
                const planeBase* b = scene->linkChain[i + 1];
                const LinkCurves::PlaneItems first =
                    LinkCurves::planeItems(a->pose(), a->anchors());
                const LinkCurves::PlaneItems second =
                    LinkCurves::planeItems(b->pose(), b->anchors());
                const std::vector<LinkPair> pairs =
                    scene->linkPairs(scene->linkChain[i], scene->linkChain[i + 1]);
                // Both variants pay for the chain, the plane items and the pairs; they part only
                // here, so the difference is the cost of the centres and the bundled curves.
                if (!bundled) {
                    LinkCurves::appendPairCurves(first, second, pairs, points);
                    continue;
                }
                // The centres are worked out from the planes' own anchors, then carried into the
                // world with both poses before the curves are built.
                const LinkBundles::Centres centres = LinkBundles::inWorld(
                    byGroup.centres(*scene->recordOf(a), a->anchors(), *scene->recordOf(b),
                                    b->anchors(), scene->linkRowCount),
                    a->pose(), b->pose());
                byGroup.appendCurves(first, second, pairs, centres, points);
            }
        });
    };
    const double plainCurves = curveWork(false);
    const double bundledCurves = curveWork(true);
    std::printf("curve work alone: %.3f ms, bundled %.3f ms (%.2f)\n", plainCurves * 1e3,
                bundledCurves * 1e3, bundledCurves / plainCurves);

    // One untimed draw comes first, so work done only on a first call stays out of the median.
    scene->drawLinks();
    const double plain = GlBench::medianTime(11, [&] { scene->drawLinks(); });
    // Read before the bundles are set, so this is the count of the plain drawing.
    const int plainLinks = scene->linksDrawn;
    scene->setBundles(byGroup);
    // The new bundles get their own untimed draw, for the same reason as above.
    scene->drawLinks();
    const double bundled = GlBench::medianTime(11, [&] { scene->drawLinks(); });
    std::printf("3 planes, %d rows, %d links: drawLinks %.3f ms; bundled by %d groups (%zu "
                "ropes) %.3f ms\n",
                rows, plainLinks, plain * 1e3, groups, scene->ropes.size(), bundled * 1e3);
    // The scene goes back to an empty bundling before its planes are removed; the rope count above
    // has to be read before this.
    scene->setBundles(LinkBundles());
    SceneSupport::removeEveryPlane(scene);
    // Above 1 means bundling is slower: 2 ms plain and 3 ms bundled would report 1.5.
    Benchmark::reportRatio("bundle_10k", bundled / plain);
}

} // namespace

// The macro defines a static object whose constructor adds the entry to the registry, so no other
// code has to call bundle10k by name.
PLEXIMA_BENCHMARK("bundle_10k", true, bundle10k);
