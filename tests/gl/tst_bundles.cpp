#include "common/OpenGL.h"

#include "FixedAnchors.h"
#include "SceneSupport.h"
#include "TestSupport.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "interaction/HoverTips.h"
#include "links/LinkBundles.h"
#include "links/LinkCurves.h"
#include "planes/PlaneGeometry.h"
#include "planes/planeBar.h"
#include "planes/planePie.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QtTest>

#include <memory>

namespace {

// Eight rows: 0 to 3 are "north", 4 to 7 "south".
DataTable groupedTable()
{
    DataTable table;
    std::vector<std::vector<DataCell>> records;
    for (int r = 0; r < 8; ++r) {
        DataCell name;
        name.text = QStringLiteral("row %1").arg(r);
        name.type = ColumnType::String;
        DataCell group;
        group.text = r < 4 ? QStringLiteral("north") : QStringLiteral("south");
        group.type = ColumnType::String;
        DataCell value;
        value.value = float(r + 1);
        value.type = ColumnType::Float;
        records.push_back({name, group, value, value});
    }
    table.setContent(
        {QStringLiteral("name"), QStringLiteral("group"), QStringLiteral("a"), QStringLiteral("b")},
        {ColumnType::String, ColumnType::String, ColumnType::Float, ColumnType::Float},
        std::move(records));
    return table;
}

// Each group's rows leave the right edge of one plane near two heights and reach the left edge of
// the other at the same heights, so without bundling they run straight across the gap (no two
// share an end, so none bends toward a fan).
std::vector<Point3> leftAnchors()
{
    return {{0.9f, 0.97f, 0}, {0.9f, 0.95f, 0}, {0.9f, 0.67f, 0}, {0.9f, 0.65f, 0},
            {0.9f, 0.35f, 0}, {0.9f, 0.33f, 0}, {0.9f, 0.05f, 0}, {0.9f, 0.03f, 0}};
}
std::vector<Point3> rightAnchors()
{
    std::vector<Point3> anchors = leftAnchors();
    for (Point3& p : anchors)
        p.x = 0.1f;
    return anchors;
}

} // namespace

class BundlesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void ropesShareAPath();
    void noBundleNoChange();
    void pickedGroupsRope();
    void pieEnds();

private:
    void addPair();
    // Draws a frame into the view's framebuffer and reads it back.
    QImage frame();
    // Where the world point lies in the view's pixels, from the top-left corner.
    QPoint onScreen(const Point3& world) const;
    // Whether a link colour (no blue, red and green together bright) is within two pixels of `at`.
    static bool linkNear(const QImage& image, QPoint at);
    // The middle point of each link of `group` between the two planes, bundled as the scene
    // bundles them.
    std::vector<Point3> ropeMiddles(const LinkBundles& bundles, int group) const;

    std::unique_ptr<GLWidget> view;
    PlaneScene* scene = nullptr;
    std::shared_ptr<const DataTable> table;
    planeBase* left = nullptr;
    planeBase* right = nullptr;
};

void BundlesTest::initTestCase()
{
    view.reset(TestSupport::makeView());
    if (!view)
        QSKIP("no OpenGL context on this machine");
    scene = view->scene;
    table = std::make_shared<const DataTable>(groupedTable());
    view->table = table;
}

void BundlesTest::cleanupTestCase()
{
    view.reset();
}

void BundlesTest::cleanup()
{
    view->makeCurrent();
    scene->clearPick();
    scene->setBundles(LinkBundles());
    SceneSupport::removeEveryPlane(scene);
}

void BundlesTest::addPair()
{
    view->makeCurrent();
    // Side by side facing the camera, a gap of 2 between them.
    left = new FixedAnchors<planeBar>(leftAnchors());
    scene->adoptPlane(left, PlaneKind::Bar, table, {0, 2}, -1, 1, -12, 0, 0);
    right = new FixedAnchors<planeBar>(rightAnchors());
    scene->adoptPlane(right, PlaneKind::Bar, table, {0, 3}, 5, 1, -12, 0, 0);
}

QImage BundlesTest::frame()
{
    view->makeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, view->windowFramebuffer());
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene->renderFrame(0.0f);
    return SceneSupport::viewPicture(view.get());
}

QPoint BundlesTest::onScreen(const Point3& world) const
{
    view->makeCurrent();
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    const double x = (m[0] * world.x / -world.z + 1.0) * 0.5 * view->viewPixelWidth();
    const double y = (1.0 - m[5] * world.y / -world.z) * 0.5 * view->viewPixelHeight();
    return {static_cast<int>(x), static_cast<int>(y)};
}

bool BundlesTest::linkNear(const QImage& image, QPoint at)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (!image.rect().contains(p))
                continue;
            const QColor c = image.pixelColor(p);
            if (c.blue() < 100 && c.red() + c.green() > 150)
                return true;
        }
    }
    return false;
}

std::vector<Point3> BundlesTest::ropeMiddles(const LinkBundles& bundles, int group) const
{
    const LinkRecord* a = scene->recordOf(left);
    const LinkRecord* b = scene->recordOf(right);
    const LinkBundles::Centres centres = LinkBundles::inWorld(
        bundles.centres(*a, left->anchors(), *b, right->anchors(), 8), left->pose(), right->pose());
    std::vector<Point3> middles;
    for (int row : bundles.rowsOf(group, *a, left->anchors(), *b, right->anchors(), 8)) {
        const Point3 pa = left->itemInWorld(row);
        const Point3 pb = right->itemInWorld(row);
        const LinkBundles::Control control = bundles.controlPoints(
            pa, centres.first[size_t(group)], centres.second[size_t(group)], pb);
        Point3 curve[LinkCurves::pointsPerCurve];
        LinkCurves::smoothPath(control.data(), curve);
        middles.push_back(curve[LinkCurves::pointsPerCurve / 2]);
    }
    return middles;
}

void BundlesTest::ropesShareAPath()
{
    addPair();
    const QImage plain = frame();
    QCOMPARE(scene->linksDrawn, 8);
    QVERIFY(scene->ropes.empty());

    const LinkBundles bundles = LinkBundles::byColumn(*table, 1);
    scene->setBundles(bundles);
    const QImage bundled = frame();
    QCOMPARE(scene->linksDrawn, 8);
    // one rope per group
    QCOMPARE(scene->ropes.size(), std::size_t(2));
    for (int group = 0; group < 2; ++group) {
        const std::vector<Point3> middles = ropeMiddles(bundles, group);
        QCOMPARE(middles.size(), std::size_t(4));
        for (const Point3& m : middles) {
            // In the gap between the planes, between the group's two heights: lit by the rope,
            // empty without it.
            const QPoint at = onScreen(m);
            QVERIFY2(linkNear(bundled, at),
                     qPrintable(
                         QStringLiteral("group %1 at %2, %3").arg(group).arg(at.x()).arg(at.y())));
            QVERIFY(!linkNear(plain, at));
        }
    }
    // The ropes keep their ends: the links still leave the planes where they did.
    const QPoint end = onScreen(left->itemInWorld(0));
    QCOMPARE(linkNear(bundled, end), linkNear(plain, end));
}

void BundlesTest::noBundleNoChange()
{
    addPair();
    const QImage before = frame();
    // The kept picture of the links must not stand in for the bundled ones.
    scene->setBundles(LinkBundles::byColumn(*table, 1));
    QVERIFY(frame() != before);
    // A column of numbers groups nothing: drawn as before, with no ropes.
    scene->setBundles(LinkBundles::byColumn(*table, 2));
    QCOMPARE(frame(), before);
    QVERIFY(scene->ropes.empty());
    scene->setBundles(LinkBundles());
    QCOMPARE(frame(), before);
}

void BundlesTest::pickedGroupsRope()
{
    addPair();
    view->setBundle(1);
    QCOMPARE(view->bundleColumn(), 1);
    frame();
    QCOMPARE(scene->ropes.size(), std::size_t(2));
    const LinkBundles::Rope north = scene->ropes[0];
    const LinkBundles::Rope south = scene->ropes[1];
    QCOMPARE(scene->bundles().names[size_t(north.group)], QStringLiteral("north"));
    const auto middleOf = [&](const LinkBundles::Rope& rope) {
        return onScreen({(rope.from.x + rope.to.x) / 2, (rope.from.y + rope.to.y) / 2,
                         (rope.from.z + rope.to.z) / 2});
    };
    const QPoint northAt = middleOf(north);
    const QPoint southAt = middleOf(south);
    QCOMPARE(scene->ropeUnder(float(northAt.x()), float(northAt.y())), 0);
    QCOMPARE(scene->ropeUnder(float(southAt.x()), float(southAt.y())), 1);
    // off every rope, and on an item of a plane, no rope
    QCOMPARE(scene->ropeUnder(float(northAt.x()), float(northAt.y() + southAt.y()) / 2), -1);

    // The tip over a rope names its group and the rows it carries.
    HoverTips tips(view.get());
    QCOMPARE(tips.textAt(float(northAt.x()), float(northAt.y())),
             QStringLiteral("north (group)\n4 rows\nrow 0\nrow 1\nrow 2\nrow 3"));
    QCOMPARE(tips.textAt(float(northAt.x()), float(northAt.y() + southAt.y()) / 2), QString());

    QSignalSpy picks(view.get(), &GLWidget::pickChanged);
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, northAt);
    QCOMPARE(scene->pick.rows(), (std::vector<int>{0, 1, 2, 3}));
    QCOMPARE(picks.count(), 1);
    QCOMPARE(picks.last().at(0).toInt(), 4);
    // every plane lights the rows
    QCOMPARE(left->picked, (std::vector<int>{0, 1, 2, 3}));

    // The picked group's rope runs alone, where it ran before.
    QImage image = frame();
    QCOMPARE(scene->linksDrawn, 4);
    QCOMPARE(scene->ropes.size(), std::size_t(1));
    QCOMPARE(scene->ropes[0].from, north.from);
    const auto ropeLit = [&](const QImage& picture, int group) {
        for (const Point3& m : ropeMiddles(scene->bundles(), group)) {
            if (!linkNear(picture, onScreen(m)))
                return false;
        }
        return true;
    };
    const auto ropeDark = [&](const QImage& picture, int group) {
        for (const Point3& m : ropeMiddles(scene->bundles(), group)) {
            if (linkNear(picture, onScreen(m)))
                return false;
        }
        return true;
    };
    QVERIFY(ropeLit(image, north.group));
    QVERIFY(ropeDark(image, south.group));

    // Only a rope that is drawn can be clicked: the other group's is gone while this one is
    // picked. Shift+click on the picked rope takes its rows out, and then on the other adds them.
    QCOMPARE(scene->ropeUnder(float(southAt.x()), float(southAt.y())), -1);
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::ShiftModifier, northAt);
    QVERIFY(scene->pick.empty());
    QCOMPARE(picks.last().at(0).toInt(), 0);
    image = frame();
    QCOMPARE(scene->ropes.size(), std::size_t(2));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::ShiftModifier, southAt);
    QCOMPARE(scene->pick.rows(), (std::vector<int>{4, 5, 6, 7}));
    QCOMPARE(picks.last().at(0).toInt(), 4);
    image = frame();
    QVERIFY(ropeDark(image, north.group));
    QVERIFY(ropeLit(image, south.group));

    QCOMPARE(tips.textAt(float(southAt.x()), float(southAt.y())),
             QStringLiteral("south (group)\n4 rows\nrow 4\nrow 5\nrow 6\nrow 7"));

    // A load forgets the bundling.
    view->takeTable(std::make_shared<DataTable>(groupedTable()), true);
    QCOMPARE(view->bundleColumn(), -1);
    view->table = table;
}

void BundlesTest::pieEnds()
{
    // A pie's rows end on its slices: the rows of a group meet at its slices' mean.
    view->makeCurrent();
    left = new FixedAnchors<planeBar>(leftAnchors());
    scene->adoptPlane(left, PlaneKind::Bar, table, {0, 2}, -1, 1, -12, 0, 0);
    right = new FixedAnchors<planePie>({{0.2f, 0.2f, 0}, {0.2f, 0.8f, 0}});
    scene->adoptPlane(right, PlaneKind::Pie, table, {2, 3}, 5, 1, -12, 0, 0);
    scene->setBundles(LinkBundles::byColumn(*table, 1));
    frame();
    QCOMPARE(scene->linksDrawn, 8);
    QCOMPARE(scene->ropes.size(), std::size_t(2));
    for (const LinkBundles::Rope& rope : scene->ropes)
        QCOMPARE(rope.links, 4);
}

PLEXIMA_TEST_MAIN(BundlesTest)
#include "tst_bundles.moc"
