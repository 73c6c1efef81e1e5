/*
 * Times how the links between planes are drawn. LinkScene fills a PlaneScene with four planes over
 * generated rows and can work out the same links in two ways: as curve arrays through LinkCurves,
 * or segment by segment through LiteralLinks. The three benchmarks open a view, build a LinkScene
 * on it, time drawLinks against another measurement and report one ratio. The view has to be
 * opened before the LinkScene and outlive it, because the LinkScene works on the view's scene and
 * empties it when destroyed.
 */
#include "common/OpenGL.h"

#include "Benchmark.h"
#include "GlBench.h"

#include "../tests/FixedAnchors.h"
#include "../tests/SceneSupport.h"
#include "../tests/unit/LiteralLinks.h"

#include "data/DataTable.h"
#include "links/LinkCurves.h"
#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "planes/planePie.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

namespace {

// Sets both the cells per table row and the number of pie positions. The column list in LinkScene
// names indices 0 to 5 by hand, so it has to change along with this value.
constexpr int pieSlices = 6;

double seconds(const std::chrono::steady_clock::duration& d)
{
    return std::chrono::duration<double>(d).count();
}

// A map, a bar chart, a pie and a second bar chart in a row, over `rows` table rows. The pie
// gathers the rows into a few slices, so its links share end points.
class LinkScene
{
public:
    LinkScene(GLWidget* view, int rows) : scene(view->scene)
    {
        // The fixed seed gives each run the same sequence, so timings compare like with like. All
        // draws share this one generator: adding or reordering a draw changes every value after
        // it.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::vector<std::vector<DataCell>> records;
        for (int r = 0; r < rows; ++r) {
            std::vector<DataCell> cells;
            for (int c = 0; c < pieSlices; ++c)
                cells.push_back({unit(random), QString(), ColumnType::Float});
            records.push_back(cells);
        }
        // The table has to be filled before the snapshot below, which is a copy and would not see
        // later changes.
        table.setContent(table.columnNames, table.columnTypes, std::move(records));

        std::vector<Point3> regions;
        std::vector<Point3> bars;
        // Bars spread evenly from 0.05 to just under 0.95: with 1000 rows, row 500 lands at 0.05 +
        // 0.9 * 0.5 = 0.5.
        for (int r = 0; r < rows; ++r) {
            regions.push_back({unit(random), unit(random), 0.0f});
            bars.push_back({0.05f + 0.9f * float(r) / float(rows), unit(random), 0.0f});
        }
        // Slices sit on a grid of three by two. Slice 4 gets x = 0.5 + 0.12 * 1 = 0.62 and, as 4 /
        // 3 is 1 in integers, y = 0.4 + 0.1 * 1 = 0.5.
        std::vector<Point3> slices;
        for (int j = 0; j < pieSlices; ++j)
            slices.push_back({0.5f + 0.12f * float(j % 3), 0.4f + 0.1f * float(j / 3), 0.0f});

        const std::vector<int> columns{0, 1, 2, 3, 4, 5};
        const auto snapshot = std::make_shared<const DataTable>(table);
        // The context is made current first, so that any OpenGL call made while planes are built
        // or adopted has one to work on.
        view->makeCurrent();
        scene->adoptPlane(new FixedAnchors<planeMap>(regions), PlaneKind::Map, snapshot, columns,
                          -8, 3, -25, 0, 20);
        scene->adoptPlane(new FixedAnchors<planeBar>(bars), PlaneKind::Bar, snapshot, columns, -2,
                          3, -22, 10, 0);
        scene->adoptPlane(new FixedAnchors<planePie>(slices), PlaneKind::Pie, snapshot, columns, 4,
                          3, -25, 0, -15);
        scene->adoptPlane(new FixedAnchors<planeBar>(bars), PlaneKind::Bar, snapshot, columns, 10,
                          3, -28, -10, -30);
    }

    // Leaves the scene empty, so that the next LinkScene on the same view, as in linksScaling,
    // does not add its planes to these.
    ~LinkScene() { SceneSupport::removeEveryPlane(scene); }

    // Every curve of the frame in one array, as drawLinks makes them.
    int allCurves(std::vector<Point3>& points) const
    {
        // Points are appended and the array is not cleared here; a caller that reuses it clears it
        // first.
        scene->buildLinkChain();
        int curves = 0;
        // Links join neighbours in the chain, so four planes in it make three pairs. Writing i + 1
        // < size() also copes with an empty chain, where size() - 1 would wrap around.
        for (std::size_t i = 0; i + 1 < scene->linkChain.size(); ++i) {
            planeBase* a = scene->linkChain[i];
            planeBase* b = scene->linkChain[i + 1];
            curves += LinkCurves::appendPairCurves(LinkCurves::planeItems(a->pose(), a->anchors()),
                                                   LinkCurves::planeItems(b->pose(), b->anchors()),
                                                   scene->linkPairs(a, b), points);
        }
        return curves;
    }

    // The links drawn word for word: quadratic fan search, items transformed on every use, one
    // immediate-mode segment at a time.
    void drawLiterally() const
    {
        scene->buildLinkChain();
        glMatrixMode(GL_MODELVIEW);
        // The end points come from itemInWorld already placed, so no plane's transform may remain
        // in the matrix.
        glLoadIdentity();
        glLineWidth(1.2f);
        for (std::size_t i = 0; i + 1 < scene->linkChain.size(); ++i) {
            planeBase* a = scene->linkChain[i];
            planeBase* b = scene->linkChain[i + 1];
            glBegin(GL_LINES);
            LiteralLinks::drawPair([a](int item) { return a->itemInWorld(item); },
                                   [b](int item) { return b->itemInWorld(item); },
                                   scene->linkPairs(a, b),
                                   [](const LiteralLinks::Segment& s) {
                                       // glVertex takes the colour current at that moment, so each
                                       // colour has to precede its vertex.
                                       glColor3f(s.fromColour.x, s.fromColour.y, s.fromColour.z);
                                       glVertex3f(s.from.x, s.from.y, s.from.z);
                                       glColor3f(s.toColour.x, s.toColour.y, s.toColour.z);
                                       glVertex3f(s.to.x, s.to.y, s.to.z);
                                   });
            glEnd();
        }
    }

    PlaneScene* scene;
    DataTable table;
};

// The curve work alone, without OpenGL: the literal fan search against the one-pass curves.
double literalCurveWork(const LinkScene& links)
{
    PlaneScene* scene = links.scene;
    scene->buildLinkChain();
    // Counting and printing the segments gives the callback a visible result, so the work cannot
    // be optimised away.
    std::size_t segments = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i + 1 < scene->linkChain.size(); ++i) {
        planeBase* a = scene->linkChain[i];
        planeBase* b = scene->linkChain[i + 1];
        LiteralLinks::drawPair([a](int item) { return a->itemInWorld(item); },
                               [b](int item) { return b->itemInWorld(item); },
                               scene->linkPairs(a, b),
                               [&segments](const LiteralLinks::Segment&) { ++segments; });
    }
    const double time = seconds(std::chrono::steady_clock::now() - start);
    std::printf("  (%zu segments)\n", segments);
    return time;
}

double curveWork(const LinkScene& links, int runs)
{
    // Kept outside the timed lambda: clear() keeps the capacity, so only the early runs pay for
    // growing the array, and the median plays that down.
    std::vector<Point3> points;
    return GlBench::medianTime(runs, [&] {
        points.clear();
        links.allCurves(points);
    });
}

// The rows grow tenfold between the two passes, so a ratio near 10 means linear cost, while
// quadratic cost would push it towards 100.
void linksScaling()
{
    std::unique_ptr<GLWidget> view = GlBench::openView();
    if (!view) {
        std::printf("no OpenGL view\n");
        return;
    }
    PlaneScene* scene = view->scene;
    double times[2] = {};
    double curveTimes[2] = {};
    const int rows[2] = {1000, 10000};
    for (int i = 0; i < 2; ++i) {
        LinkScene links(view.get(), rows[i]);
        // An untimed first draw keeps one-time work out of the samples.
        scene->drawLinks();
        times[i] = GlBench::medianTime(11, [&] { scene->drawLinks(); });
        curveTimes[i] = curveWork(links, 11);
        std::printf("4 planes, %d rows, %d curves: drawLinks %.3f ms, curve work alone %.3f ms\n",
                    rows[i], scene->linksDrawn, times[i] * 1e3, curveTimes[i] * 1e3);
    }
    std::printf("curve work alone, 10000 / 1000 rows: %.2f\n", curveTimes[1] / curveTimes[0]);
    Benchmark::reportRatio("links_scaling", times[1] / times[0]);
}

// Compares drawLinks with merely submitting finished vertices. A ratio of 1 would mean that making
// the curves adds nothing measurable; 3 would mean that a frame takes three times the bare draw
// call.
void linksFloor()
{
    std::unique_ptr<GLWidget> view = GlBench::openView();
    if (!view) {
        std::printf("no OpenGL view\n");
        return;
    }
    PlaneScene* scene = view->scene;
    LinkScene links(view.get(), 10000);
    scene->drawLinks();
    const double frame = GlBench::medianTime(11, [&] { scene->drawLinks(); });
    std::printf("drawLinks, 4 planes, 10000 rows: %.3f ms, %d curves\n", frame * 1e3,
                scene->linksDrawn);

    // The same vertices, made beforehand, in a single draw call.
    std::vector<Point3> points;
    const int curves = links.allCurves(points);
    std::vector<float> colours;
    LinkCurves::fillColours(colours, curves);
    std::vector<GLint> firsts;
    std::vector<GLsizei> counts;
    // Curve c starts at vertex c * pointsPerCurve. Separate strips keep the last point of one
    // curve from being joined to the first of the next.
    for (int c = 0; c < curves; ++c) {
        firsts.push_back(c * LinkCurves::pointsPerCurve);
        counts.push_back(LinkCurves::pointsPerCurve);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLineWidth(1.2f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // OpenGL keeps only these addresses and reads the data at the draw call, so both vectors must
    // stay alive and unresized until then. Stride 0 means tightly packed triples of floats.
    glVertexPointer(3, GL_FLOAT, 0, points.data());
    glColorPointer(3, GL_FLOAT, 0, colours.data());
    const double floor = GlBench::medianTime(
        11, [&] { glMultiDrawArrays(GL_LINE_STRIP, firsts.data(), counts.data(), curves); });
    // Switched off before the vectors go away, so that later drawing does not read through the
    // stale pointers.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    std::printf("one draw call of the same %d curves: %.3f ms\n", curves, floor * 1e3);
    Benchmark::reportRatio("links_floor", frame / floor);
}

// The ratio is literal time over drawLinks time, so larger is better for drawLinks: 30 ms against
// 3 ms gives 10.
void linksVsLiteral()
{
    std::unique_ptr<GLWidget> view = GlBench::openView();
    if (!view) {
        std::printf("no OpenGL view\n");
        return;
    }
    PlaneScene* scene = view->scene;
    LinkScene links(view.get(), 10000);
    scene->drawLinks();
    const double frame = GlBench::medianTime(11, [&] { scene->drawLinks(); });
    std::printf("drawLinks, 4 planes, 10000 rows: %.3f ms\n", frame * 1e3);
    // One sample only, against the median of 11 for drawLinks, so this figure is the noisier of
    // the two.
    const double literal = GlBench::medianTime(1, [&] { links.drawLiterally(); });
    std::printf("word-for-word drawing, 10000 rows: %.3f ms\n", literal * 1e3);

    const double curves = curveWork(links, 11);
    const double literalCurves = literalCurveWork(links);
    std::printf("curve work alone: %.3f ms, word for word %.3f ms, ratio %.1f\n", curves * 1e3,
                literalCurves * 1e3, literalCurves / curves);
    Benchmark::reportRatio("links_vs_literal", literal / frame);
}

} // namespace

PLEXIMA_BENCHMARK("links_scaling", true, linksScaling);
PLEXIMA_BENCHMARK("links_floor", true, linksFloor);
PLEXIMA_BENCHMARK("links_vs_literal", true, linksVsLiteral);
