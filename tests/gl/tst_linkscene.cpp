#include "common/OpenGL.h"

#include "FixedAnchors.h"
#include "SceneSupport.h"
#include "TestSupport.h"
#include "unit/LiteralLinks.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "planes/planePie.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

std::vector<Point3> rowAnchors(int rows)
{
    std::vector<Point3> anchors;
    for (int r = 0; r < rows; ++r)
        anchors.push_back({0.1f + 0.2f * float(r), 0.3f + 0.1f * float(r), 0.0f});
    return anchors;
}

// Slices 0 and 1 hold the rows' largest values; slice 2 holds none.
const std::vector<std::vector<float>> fourRows{{5, 1, 0}, {4, 2, 1}, {1, 6, 0}, {2, 7, 1}};

} // namespace

class LinkSceneTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void records();
    void highlight_data();
    void highlight();
    void seam();
    void curvesMatchLiteral_data();
    void curvesMatchLiteral();
    void drawnColours();
    void renderPassByPixels();

private:
    planeBase* add(int kind, std::vector<Point3> anchors, int x, int rotX = 0, int rotY = 0);
    // Map, bar chart and pie at x = 0, 5 and 10 over the four-row table.
    void addThree();

    std::unique_ptr<GLWidget> view;
    PlaneScene* scene = nullptr;
    DataTable table;
    planeBase* map = nullptr;
    planeBase* bar = nullptr;
    planeBase* pie = nullptr;
};

void LinkSceneTest::initTestCase()
{
    view.reset(TestSupport::makeView());
    if (!view)
        QSKIP("no OpenGL context on this machine");
    scene = view->scene;
}

void LinkSceneTest::cleanupTestCase()
{
    view.reset();
}

void LinkSceneTest::cleanup()
{
    view->makeCurrent();
    SceneSupport::removeEveryPlane(scene);
}

planeBase* LinkSceneTest::add(int kind, std::vector<Point3> anchors, int x, int rotX, int rotY)
{
    planeBase* created = nullptr;
    if (kind == PlaneKind::Map)
        created = new FixedAnchors<planeMap>(std::move(anchors));
    else if (kind == PlaneKind::Bar)
        created = new FixedAnchors<planeBar>(std::move(anchors));
    else
        created = new FixedAnchors<planePie>(std::move(anchors));
    view->makeCurrent();
    scene->adoptPlane(created, kind, std::make_shared<const DataTable>(table), {0, 1, 2}, x, 0, -15,
                      rotX, rotY);
    return created;
}

void LinkSceneTest::addThree()
{
    table = TestSupport::floatTable(fourRows);
    map = add(PlaneKind::Map, rowAnchors(4), 0);
    bar = add(PlaneKind::Bar, rowAnchors(4), 5);
    pie = add(PlaneKind::Pie, {{0.3f, 0.5f, 0}, {0.6f, 0.6f, 0}, {0.5f, 0.3f, 0}}, 10);
}

void LinkSceneTest::records()
{
    addThree();
    QCOMPARE(scene->linkRecords.size(), std::size_t(3));
    QCOMPARE(scene->linkRowCount, 4);
    std::vector<int> items[3];
    for (int k = 0; k < 3; ++k)
        for (int r = 0; r < scene->linkRecords[size_t(k)].rows; ++r)
            items[k].push_back(scene->linkRecords[size_t(k)].item(r));
    // the map's and the bar chart's row r is their item r; the pie's, a row's largest value
    QCOMPARE(items[0], (std::vector<int>{0, 1, 2, 3}));
    QCOMPARE(items[1], (std::vector<int>{0, 1, 2, 3}));
    QCOMPARE(items[2], (std::vector<int>{0, 0, 1, 1}));

    // The links forget a removed plane; the others keep their order.
    scene->removePlane(PlaneKind::Bar, 0);
    QCOMPARE(scene->linkRecords.size(), std::size_t(2));
    QCOMPARE(scene->linkRecords[0].plane, map);
    QCOMPARE(scene->linkRecords[1].plane, pie);
    scene->drawLinks();
    QCOMPARE(scene->linksDrawn, 4);
}

void LinkSceneTest::highlight_data()
{
    QTest::addColumn<int>("mapItem");
    QTest::addColumn<int>("barItem");
    QTest::addColumn<int>("pieItem");
    QTest::addColumn<int>("links");

    QTest::newRow("none") << -1 << -1 << -1 << 8;
    QTest::newRow("slice that is no row's largest") << -1 << -1 << 2 << 0;
    QTest::newRow("slice of two rows") << -1 << -1 << 0 << 4;
    QTest::newRow("a region") << 3 << -1 << -1 << 2;
    // The chain turns at the bar chart; the seam back to it is not drawn.
    QTest::newRow("a bar in the middle") << -1 << 1 << -1 << 2;
    QTest::newRow("first plane with a highlight wins") << 3 << -1 << 2 << 2;
}

void LinkSceneTest::highlight()
{
    QFETCH(int, mapItem);
    QFETCH(int, barItem);
    QFETCH(int, pieItem);
    QFETCH(int, links);

    addThree();
    map->highlighted = mapItem;
    bar->highlighted = barItem;
    pie->highlighted = pieItem;
    scene->drawLinks();
    QCOMPARE(scene->linksDrawn, links);

    // With the highlight cleared every row is linked again.
    map->highlighted = bar->highlighted = pie->highlighted = -1;
    scene->drawLinks();
    QCOMPARE(scene->linksDrawn, 8);
}

void LinkSceneTest::seam()
{
    addThree();
    bar->highlighted = 0;
    scene->drawLinks();
    QCOMPARE(scene->linkChain, (std::vector<planeBase*>{bar, pie, bar, map}));
    QCOMPARE(scene->highlightRecord, 1);
    QCOMPARE(scene->highlightItem, 0);
    QCOMPARE(scene->linksDrawn, 2);
}

// What the scene hands to OpenGL equals the word-for-word reference on the planes themselves.
void LinkSceneTest::curvesMatchLiteral_data()
{
    // While a plane moves only the items the sampled links end at are placed (here the sample
    // is every link); the middle plane of the chain is placed once for both its pairs.
    QTest::addColumn<bool>("moving");
    QTest::newRow("still") << false;
    QTest::newRow("a plane moving") << true;
}

void LinkSceneTest::curvesMatchLiteral()
{
    QFETCH(bool, moving);
    std::vector<std::vector<float>> values;
    std::vector<Point3> anchors;
    for (int r = 0; r < 40; ++r) {
        values.push_back({float(r % 3), float(r % 5), float(r % 2)});
        // Every fourth region shares the anchor of the one before.
        anchors.push_back(r % 4 == 3 ? anchors.back()
                                     : Point3{0.02f * float(r), 0.9f - 0.015f * float(r), 0});
    }
    table = TestSupport::floatTable(values);
    planeBase* first = add(PlaneKind::Map, anchors, -3, 20, -35);
    std::vector<Point3> bars;
    for (int r = 0; r < 40; ++r)
        bars.push_back({0.05f + 0.02f * float(r), 0.2f + 0.01f * float(r % 7), 0});
    planeBase* middle = add(PlaneKind::Bar, bars, 3, 0, 10);
    planeBase* last =
        add(PlaneKind::Pie, {{0.3f, 0.5f, 0}, {0.6f, 0.6f, 0}, {0.5f, 0.3f, 0}}, 9, -10, 40);
    first->dragMode = moving ? DragMode::TurnY : DragMode::None;
    scene->drawLinks();
    first->dragMode = DragMode::None;
    QCOMPARE(scene->linkChain, (std::vector<planeBase*>{first, middle, last}));
    QCOMPARE(scene->linksDrawn, 80);

    // the points of the last pair drawn
    std::vector<Point3> literal;
    LiteralLinks::drawPair([&](int item) { return middle->itemInWorld(item); },
                           [&](int item) { return last->itemInWorld(item); },
                           scene->linkPairs(middle, last),
                           [&](const LiteralLinks::Segment& s) {
                               if (literal.size() % 48 == 0)
                                   literal.push_back(s.from);
                               literal.push_back(s.to);
                           });
    QCOMPARE(scene->curvePoints.size(), literal.size());
    QVERIFY(std::memcmp(scene->curvePoints.data(), literal.data(),
                        literal.size() * sizeof(Point3)) == 0);
}

// One link drawn into the view: red at its first plane, green at its second.
void LinkSceneTest::drawnColours()
{
    table = TestSupport::floatTable({{1}});
    planeBase* first = add(PlaneKind::Bar, {{0.5f, 0.5f, 0}}, -1);
    planeBase* second = add(PlaneKind::Bar, {{0.5f, 0.5f, 0}}, 7);

    view->makeCurrent();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    while (glGetError() != GL_NO_ERROR) {
    }
    scene->drawLinks();
    QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    QCOMPARE(scene->linksDrawn, 1);
    glFinish();

    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);

    // The strongest red and green within a few pixels of a point on the link.
    auto sample = [&](const Point3& p, bool wantRed) {
        GLdouble wx = 0;
        GLdouble wy = 0;
        GLdouble wz = 0;
        gluProject(p.x, p.y, p.z, modelview, projection, viewport, &wx, &wy, &wz);
        unsigned char pixels[7 * 7 * 4] = {};
        glReadPixels(static_cast<GLint>(wx) - 3, static_cast<GLint>(wy) - 3, 7, 7, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels);
        int best = 0;
        for (int i = 0; i < 7 * 7; ++i) {
            const int r = pixels[i * 4];
            const int g = pixels[i * 4 + 1];
            best = std::max(best, wantRed ? r - g : g - r);
        }
        return best;
    };
    const Point3 pa = first->itemInWorld(0);
    const Point3 pb = second->itemInWorld(0);
    const Point3 middle{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, (pa.z + pb.z) / 2};
    QVERIFY2(sample(pa, true) > 200, "no red near the first end");
    QVERIFY2(sample(pb, false) > 200, "no green near the second end");
    // Halfway the link is neither pure red nor pure green.
    QVERIFY(sample(middle, true) < 60 && sample(middle, false) < 60);
}

// The render pass seen in the picture: links hide what lies behind them but stay out of the
// depth buffer that picking reads, and the flat plane lies over planes and links alike.
void LinkSceneTest::renderPassByPixels()
{
    table = TestSupport::floatTable({{1}});
    view->makeCurrent();
    // A and B stand side by side at z = -2, linked straight across the gap between them; C,
    // farther back, covers the gap as seen from the camera. Its own link runs low, away from it.
    auto place = [&](std::vector<Point3> anchors, int x, int y, int z) {
        planeBase* p = new FixedAnchors<planeBar>(std::move(anchors));
        scene->adoptPlane(p, PlaneKind::Bar, std::make_shared<const DataTable>(table), {0, 1, 2}, x,
                          y, z, 0, 0);
        return p;
    };
    place({{0.9f, 0.5f, 0}}, 0, 2, -2);
    place({{0.1f, 0.5f, 0}}, 5, 2, -2);
    planeBase* c = place({{0.5f, 0.05f, 0}}, 5, 4, -10);
    QCOMPARE(c, scene->plane(PlaneKind::Bar, 2));

    const int w = view->viewPixelWidth();
    const int h = view->viewPixelHeight();
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // The gap from world x 0.3 to 0.8 on the link's line y = 0.5, z = -2, a few rows either side.
    const auto column = [&](float x) {
        return static_cast<int>((projection[0] * x / 2.0f + 1.0f) / 2.0f * float(w));
    };
    const int left = column(0.3f);
    const int right = column(0.8f);
    const int row = static_cast<int>((projection[5] * 0.5f / 2.0f + 1.0f) / 2.0f * float(h));
    const int width = right - left;
    const int height = 9;
    std::vector<GLubyte> colours(static_cast<size_t>(width * height * 4));
    std::vector<GLfloat> depths(static_cast<size_t>(width * height));
    const auto readGap = [&] {
        glFinish();
        glReadPixels(left, row - 4, width, height, GL_RGBA, GL_UNSIGNED_BYTE, colours.data());
        glReadPixels(left, row - 4, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
    };
    const auto isLink = [&](size_t i) {
        return colours[i * 4 + 2] < 60 && colours[i * 4] + colours[i * 4 + 1] > 200;
    };

    scene->renderFrame(0.016f);
    QCOMPARE(scene->linksDrawn, 2);
    readGap();
    // Window depth of eye z = -10 (C) with near 1 and far 1000; the link at z = -2 would be
    // far nearer.
    const float n = 1, f = 1000, z = -10;
    const float cDepth = (((f + n) / (n - f) * z + 2 * f * n / (n - f)) / -z + 1) / 2;
    int linkPixels = 0;
    for (size_t i = 0; i < depths.size(); ++i) {
        if (!isLink(i))
            continue;
        ++linkPixels;
        QVERIFY2(qAbs(depths[i] - cDepth) < 1e-4f,
                 qPrintable(QStringLiteral("%1 at %2").arg(depths[i]).arg(i)));
    }
    QVERIFY2(linkPixels >= width / 2, qPrintable(QString::number(linkPixels)));

    // C flown flat fills the view, drawn last with the depth test off: neither the link in
    // front of its flat place nor the planes there show through.
    scene->animateToFlat(PlaneKind::Bar, 2);
    scene->renderFrame(0.25f);
    QCOMPARE(c->displayMode, int(DisplayMode::Flat));
    scene->renderFrame(0.016f);
    QCOMPARE(scene->linksDrawn, 2);
    readGap();
    for (size_t i = 0; i < depths.size(); ++i) {
        const QColor seen(colours[i * 4], colours[i * 4 + 1], colours[i * 4 + 2]);
        QVERIFY2(qAbs(seen.red() - 128) <= 2 && qAbs(seen.green() - 128) <= 2 &&
                     qAbs(seen.blue() - 140) <= 2,
                 qPrintable(seen.name() + QStringLiteral(" at ") + QString::number(i)));
    }
}

PLEXIMA_TEST_MAIN(LinkSceneTest)
#include "tst_linkscene.moc"
