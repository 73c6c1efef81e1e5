// A Shift+drag rectangle lights the rows it would pick on every plane while it moves, frame by
// frame, and the pick itself lands on release.
#include "common/OpenGL.h"

#include "PlaneReadback.h"
#include "SceneSupport.h"
#include "TestSupport.h"
#include "ViewProjection.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "planes/ScatterLayout.h"
#include "planes/planePie.h"
#include "planes/planeScatter.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QtTest>

#include <memory>

using Rows = std::vector<int>;

namespace {

// `side` x `side` rows on a grid of x and y from 0 to side - 1, and two columns of numbers a pie
// splits them by: rows whose x is below half the side lead to slice 0, the others to slice 1.
DataTable gridTable(int side)
{
    std::vector<std::vector<DataCell>> records;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool left = x < side / 2;
            records.push_back(
                {{0.0f, QStringLiteral("P%1").arg(records.size()), ColumnType::String},
                 {float(x), {}, ColumnType::Float},
                 {float(y), {}, ColumnType::Float},
                 {left ? 2.0f : 1.0f, {}, ColumnType::Float},
                 {left ? 1.0f : 2.0f, {}, ColumnType::Float}});
        }
    DataTable table;
    table.setContent({QStringLiteral("name"), QStringLiteral("x"), QStringLiteral("y"),
                      QStringLiteral("a"), QStringLiteral("b")},
                     {ColumnType::String, ColumnType::Float, ColumnType::Float, ColumnType::Float,
                      ColumnType::Float},
                     std::move(records));
    return table;
}

bool yellowish(const QColor& c)
{
    return c.red() > 200 && c.green() > 200 && c.blue() < 90;
}

} // namespace

class LiveBrushTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void litWhileDragging_data();
    void litWhileDragging();
    void escapeWhileDragging();

private:
    void addScene(int side);
    // The rows whose points lie in the plane-unit box of the scatter plot.
    Rows rowsIn(float u0, float v0, float u1, float v1) const;
    // A frame of the whole scene.
    void frame();

    std::unique_ptr<GLWidget> view;
    PlaneScene* scene = nullptr;
    planeScatter* scatter = nullptr;
    planePie* pie = nullptr;
};

void LiveBrushTest::initTestCase()
{
    view.reset(TestSupport::makeView());
    if (!view)
        QSKIP("no OpenGL context on this machine");
    scene = view->scene;
}

void LiveBrushTest::cleanupTestCase()
{
    view.reset();
}

void LiveBrushTest::cleanup()
{
    view->makeCurrent();
    scene->clearPick();
    SceneSupport::removeEveryPlane(scene);
}

void LiveBrushTest::addScene(int side)
{
    view->makeCurrent();
    const auto table = std::make_shared<const DataTable>(gridTable(side));
    view->table = table;
    // the scatter plot facing the camera, the pie beside it
    scene->addPlane(PlaneKind::Scatter, table, {1, 2}, 0, 1, -6, 0, 0);
    scene->addPlane(PlaneKind::Pie, table, {3, 4}, 5, 1, -9, 0, -20);
    scatter = static_cast<planeScatter*>(scene->plane(PlaneKind::Scatter, 0));
    pie = scene->piePlanes.front();
    frame();
}

Rows LiveBrushTest::rowsIn(float u0, float v0, float u1, float v1) const
{
    return scatter->itemsIn(u0, v0, u1, v1);
}

void LiveBrushTest::frame()
{
    view->makeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, view->windowFramebuffer());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene->renderFrame(0.0f);
}

void LiveBrushTest::litWhileDragging_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("few points") << 10;
    QTest::newRow("many points, lit as a picture") << 100;
}

void LiveBrushTest::litWhileDragging()
{
    QFETCH(int, side);
    addScene(side);
    const float u0 = 0.2f;
    const float v0 = 0.25f;
    const auto at = [&](float u, float v) {
        return ViewProjection::onScreen(view.get(), scatter, u, v);
    };
    const QPointF from = at(u0, v0);
    scene->brushPress(float(from.x()), float(from.y()));

    // Two frames of the rectangle growing: each lights what it holds now, on both planes, and
    // nothing is picked yet.
    Rows before;
    for (const float u1 : {0.45f, 0.8f}) {
        const float v1 = 0.7f;
        const QPointF to = at(u1, v1);
        scene->brushDrag(float(to.x()), float(to.y()));
        frame();
        const float* box = scene->brushing().rectangle;
        const Rows inside = rowsIn(box[0], box[1], box[2], box[3]);
        QVERIFY(!inside.empty());
        QVERIFY(inside.size() > before.size());
        QCOMPARE(scatter->picked, inside);
        QVERIFY(scene->pick.empty());
        // slice 0 holds the left half's rows; the wider rectangle reaches the right half too
        QCOMPARE(pie->picked, u1 < 0.5f ? Rows{0} : (Rows{0, 1}));
        // by pixels: a point inside is lit yellow, one outside is not
        view->makeCurrent();
        const QImage picture = PlaneReadback::drawn(*scatter);
        const Point3 in = scatter->itemPoint(inside[inside.size() / 2]);
        QVERIFY(yellowish(PlaneReadback::at(picture, in.x, in.y)));
        const Point3 out = scatter->itemPoint(0); // the bottom-left corner point
        QVERIFY(!yellowish(PlaneReadback::at(picture, out.x, out.y)));
        before = inside;
    }
    scene->brushRelease();
    frame();
    QCOMPARE(scene->pick.rows(), before);
    QCOMPARE(scatter->picked, before);
    QCOMPARE(pie->picked, (Rows{0, 1}));
}

void LiveBrushTest::escapeWhileDragging()
{
    addScene(10);
    const QPointF from = ViewProjection::onScreen(view.get(), scatter, 0.2f, 0.2f);
    const QPointF to = ViewProjection::onScreen(view.get(), scatter, 0.9f, 0.9f);
    scene->brushPress(float(from.x()), float(from.y()));
    scene->brushDrag(float(to.x()), float(to.y()));
    frame();
    QVERIFY(!scatter->picked.empty());
    scene->clearPick();
    frame();
    QVERIFY(scatter->picked.empty());
    QVERIFY(pie->picked.empty());
    QVERIFY(scene->pick.empty());
}

PLEXIMA_TEST_MAIN(LiveBrushTest)
#include "tst_livebrush.moc"
