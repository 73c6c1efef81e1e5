// Picking many rows at once: Shift+click and a Shift+drag rectangle on a plane flat in front and
// on one in space, the picked rows lit on every plane and the links narrowed to them, the status
// line, clearing, and the pick kept in a view file.
#include "common/OpenGL.h"

#include "PanelFixture.h"
#include "PlaneReadback.h"
#include "SceneSupport.h"
#include "TestSupport.h"
#include "ViewProjection.h"

#include "common/SceneTypes.h"
#include "panel/StatusLabel.h"
#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "planes/planePie.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using PanelFixture::makeWindow;
using Rows = std::vector<int>;

namespace {

bool settle(Window& w)
{
    return QTest::qWaitFor([&w] { return w.viewSettled(); }, 20000);
}

void sendMouse(GLWidget* view, QEvent::Type type, QPointF at, Qt::KeyboardModifiers keys)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, at, view->mapToGlobal(at), button, held, keys);
    QApplication::sendEvent(view, &event);
}

// A click on the plane-unit point (u, v) of `plane`, with or without Shift.
void clickAt(GLWidget* view, const planeBase* plane, float u, float v,
             Qt::KeyboardModifiers keys = Qt::ShiftModifier)
{
    const QPointF at = ViewProjection::onScreen(view, plane, u, v);
    sendMouse(view, QEvent::MouseButtonPress, at, keys);
    sendMouse(view, QEvent::MouseButtonRelease, at, keys);
}

// The middle of a bar, a little above its base line.
float barMiddle(const planeBar* bars, int row)
{
    return bars->places.barLeft(row) + bars->barWidth * 0.5f;
}

// What the plane shows: its chart drawn into its own render target and read back.
QImage planePicture(GLWidget* view, planeBase* plane)
{
    view->makeCurrent();
    return PlaneReadback::drawn(*plane);
}

const QColor yellow(255, 255, 0);

// A yellow pixel within two pixels of the picture's point `at`: the rectangle's outline.
bool yellowNear(const QImage& picture, QPointF at)
{
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const int x = qRound(at.x()) + dx;
            const int y = qRound(at.y()) + dy;
            if (picture.rect().contains(x, y) &&
                PlaneReadback::near(picture.pixelColor(x, y), yellow, 8))
                return true;
        }
    return false;
}

// The rows of a test that runs with the bar chart turned in space and again flat in front.
void barPoses()
{
    QTest::addColumn<bool>("flat");
    QTest::newRow("in space") << false;
    QTest::newRow("flat") << true;
}

} // namespace

class BrushingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shiftClicks_data();
    void shiftClicks();
    void rectangle_data();
    void rectangle();
    void everyPlaneLit();
    void narrowBarsAsHighlighted();
    void cleared();
    void savedInViewFile();

private:
    // The sample with a map, a bar chart and a pie of two columns; the bar chart turned in space
    // or flat in front.
    std::unique_ptr<Window> sceneWindow(bool flatBars);

    QString sample;
};

void BrushingTest::initTestCase()
{
    sample = QFINDTESTDATA("../examples/usa-states.txt");
    QVERIFY(!sample.isEmpty());
}

std::unique_ptr<Window> BrushingTest::sceneWindow(bool flatBars)
{
    auto window = makeWindow();
    if (!window)
        return nullptr;
    Window& w = *window;
    if (!w.loadFileNow(sample))
        return nullptr;
    GLWidget* view = w.glWidget;
    view->makeCurrent();
    PlaneScene* scene = view->scene;
    scene->addPlane(PlaneKind::Map, view->table, {0, 2, 3}, -3, 2, -9, 0, 20);
    scene->addPlane(PlaneKind::Bar, view->table, {0, 4}, 3, 2, -7, -15, -25);
    scene->addPlane(PlaneKind::Pie, view->table, {4, 5}, 2, 3, -16, 0, 0);
    if (flatBars)
        view->animateToFlat(PlaneKind::Bar, 0);
    if (!settle(w))
        return nullptr;
    return window;
}

void BrushingTest::shiftClicks_data()
{
    barPoses();
}

// Shift+click adds a bar's row, again takes it out; a bar highlighted by a plain click before
// joins the pick. A plain click afterwards is the plain click of before.
void BrushingTest::shiftClicks()
{
    QFETCH(bool, flat);
    auto window = sceneWindow(flat);
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& w = *window;
    GLWidget* view = w.glWidget;
    planeBar* bars = view->scene->barPlanes.front();
    const QString loaded = w.statusLabel->text();

    clickAt(view, bars, barMiddle(bars, 3), 0.13f, Qt::NoModifier);
    QVERIFY(settle(w));
    QCOMPARE(bars->highlighted, 3);
    QVERIFY(view->scene->pick.empty());

    clickAt(view, bars, barMiddle(bars, 7), 0.13f);
    clickAt(view, bars, barMiddle(bars, 20), 0.13f);
    QVERIFY(settle(w));
    QCOMPARE(view->scene->pick.rows(), (Rows{3, 7, 20}));
    QCOMPARE(bars->highlighted, -1);
    QCOMPARE(bars->picked, (Rows{3, 7, 20}));
    QCOMPARE(w.statusLabel->text(), QStringLiteral("3 rows picked"));

    clickAt(view, bars, barMiddle(bars, 7), 0.13f);
    QVERIFY(settle(w));
    QCOMPARE(view->scene->pick.rows(), (Rows{3, 20}));
    // Shift on empty space changes nothing.
    sendMouse(view, QEvent::MouseButtonPress, QPointF(3, 3), Qt::ShiftModifier);
    sendMouse(view, QEvent::MouseButtonRelease, QPointF(3, 3), Qt::ShiftModifier);
    QCOMPARE(view->scene->pick.rows(), (Rows{3, 20}));

    // The bars of the pick are yellow, the others green, on the plane's own picture.
    const QImage picture = planePicture(view, bars);
    for (int row : {2, 3, 7, 20}) {
        const bool picked = row == 3 || row == 20;
        const QColor at = PlaneReadback::at(picture, barMiddle(bars, row), 0.125f);
        QVERIFY2(PlaneReadback::near(at, picked ? yellow : QColor(0, 255, 0)),
                 qPrintable(QStringLiteral("row %1: %2").arg(row).arg(at.name())));
    }

    // A plain click replaces the pick with one highlighted bar, as it always did.
    clickAt(view, bars, barMiddle(bars, 9), 0.13f, Qt::NoModifier);
    QVERIFY(settle(w));
    QVERIFY(view->scene->pick.empty());
    QCOMPARE(bars->highlighted, 9);
    QVERIFY(bars->picked.empty());
    QCOMPARE(w.statusLabel->text(), loaded);
}

void BrushingTest::rectangle_data()
{
    barPoses();
}

// A Shift+drag from the middle of bar 10 to the middle of bar 14 across the base line draws a
// rectangle on the plane while the mouse moves, and picks bars 10 to 14 when it is let go.
void BrushingTest::rectangle()
{
    QFETCH(bool, flat);
    auto window = sceneWindow(flat);
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& w = *window;
    GLWidget* view = w.glWidget;
    planeBar* bars = view->scene->barPlanes.front();

    const float u0 = barMiddle(bars, 10);
    const float u1 = barMiddle(bars, 14);
    const QPointF from = ViewProjection::onScreen(view, bars, u0, 0.05f);
    const QPointF to = ViewProjection::onScreen(view, bars, u1, 0.2f);
    sendMouse(view, QEvent::MouseButtonPress, from, Qt::ShiftModifier);
    sendMouse(view, QEvent::MouseMove, (from + to) / 2, Qt::ShiftModifier);
    sendMouse(view, QEvent::MouseMove, to, Qt::ShiftModifier);
    QVERIFY(settle(w));
    const SceneBrush& brush = view->scene->brushing();
    QVERIFY(brush.rectangleShown());
    QVERIFY(std::fabs(brush.rectangle[2] - u1) < 0.002f);
    QVERIFY(std::fabs(brush.rectangle[3] - 0.2f) < 0.005f);
    QVERIFY(view->scene->pick.empty());

    // The outline lies on the plane: its corners are where the plane's own points are.
    const QImage shown = SceneSupport::viewPicture(view);
    const double ratio = view->devicePixelRatioF();
    for (const QPointF& corner : {ViewProjection::onScreen(view, bars, u0, 0.05f),
                                  ViewProjection::onScreen(view, bars, u1, 0.05f),
                                  ViewProjection::onScreen(view, bars, u1, 0.2f)})
        QVERIFY2(yellowNear(shown, corner * ratio),
                 qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));

    sendMouse(view, QEvent::MouseButtonRelease, to, Qt::ShiftModifier);
    QVERIFY(settle(w));
    QVERIFY(!brush.rectangleShown());
    QCOMPARE(view->scene->pick.rows(), (Rows{10, 11, 12, 13, 14}));
    QCOMPARE(w.statusLabel->text(), QStringLiteral("5 rows picked"));
    // Gone from the screen with the release.
    const QImage after = SceneSupport::viewPicture(view);
    QVERIFY(!yellowNear(after, ViewProjection::onScreen(view, bars, u0, 0.05f) * ratio));
}

// The rows picked on the bar chart light their regions on the map and their slices on the pie;
// the links are theirs alone.
void BrushingTest::everyPlaneLit()
{
    auto window = sceneWindow(false);
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& w = *window;
    GLWidget* view = w.glWidget;
    PlaneScene* scene = view->scene;
    planeMap* map = scene->mapPlanes.front();
    planePie* pie = scene->piePlanes.front();
    planeBar* bars = scene->barPlanes.front();
    const int allLinks = scene->linksDrawn;
    const QImage mapBefore = planePicture(view, map);
    const QImage pieBefore = planePicture(view, pie);

    clickAt(view, bars, barMiddle(bars, 4), 0.13f);
    clickAt(view, bars, barMiddle(bars, 31), 0.13f);
    QVERIFY(settle(w));
    QCOMPARE(map->picked, (Rows{4, 31}));
    QVERIFY(!pie->picked.empty());
    // two rows, each linked map to bars and bars to pie
    QCOMPARE(scene->linksDrawn, 4);
    QVERIFY(allLinks > 4);

    // Each picked region shows as a plain click's highlight of it would: where that highlight
    // changes the map, the pick's picture is the highlight's.
    const QImage mapAfter = planePicture(view, map);
    const Rows picked = map->picked;
    int shown = 0;
    for (int row : picked) {
        map->setPicked({});
        map->highlighted = row;
        const QImage single = planePicture(view, map);
        map->highlighted = -1;
        map->setPicked(picked);
        for (int y = 0; y < single.height(); ++y)
            for (int x = 0; x < single.width(); ++x)
                if (single.pixel(x, y) != mapBefore.pixel(x, y)) {
                    QCOMPARE(mapAfter.pixel(x, y), single.pixel(x, y));
                    ++shown;
                }
    }
    QVERIFY(shown > 100);
    // The lit slices are yellow halfway between the centre and their anchor; the others not.
    const QImage pieAfter = planePicture(view, pie);
    for (int slice = 0; slice < 2; ++slice) {
        const Point3 a = pie->itemPoint(slice);
        const float u = (a.x + 0.5f) / 2.0f;
        const float v = (a.y + 0.5f) / 2.0f;
        const bool lit = pie->isPicked(slice);
        QCOMPARE(PlaneReadback::near(PlaneReadback::at(pieAfter, u, v), yellow), lit);
        QCOMPARE(PlaneReadback::at(pieAfter, u, v) == PlaneReadback::at(pieBefore, u, v), !lit);
    }
}

// Bars far narrower than a pixel: a picked bar leaves exactly the pixels a plain click's
// highlight of it leaves, whether it reaches a pixel centre (and is drawn) or not (and is left
// out).
void BrushingTest::narrowBarsAsHighlighted()
{
    auto window = makeWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    QByteArray data = "name;value\nstring;float\n";
    for (int i = 0; i < 20000; ++i)
        data += "r" + QByteArray::number(i) + ';' + QByteArray::number(1 + (i * 7919) % 500) + '\n';
    const QString path = TestSupport::writeTempFile(QStringLiteral("narrow.txt"), data);
    GLWidget* view = window->glWidget;
    QVERIFY(view->loadData(path));
    view->makeCurrent();
    view->scene->addPlane(PlaneKind::Bar, view->table, {0, 1}, 3, 2, -7, 0, 0);
    planeBar* bars = view->scene->barPlanes.front();
    for (int row = 9000; row < 9060; ++row) {
        bars->highlighted = row;
        const QImage single = planePicture(view, bars);
        bars->highlighted = -1;
        bars->setPicked({row});
        const QImage picked = planePicture(view, bars);
        bars->setPicked({});
        QVERIFY2(picked == single, qPrintable(QStringLiteral("row %1").arg(row)));
    }
}

// Esc and a plain click on empty space each clear the pick: every plane unlit, every link back,
// the status line as the load left it.
void BrushingTest::cleared()
{
    auto window = sceneWindow(false);
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& w = *window;
    GLWidget* view = w.glWidget;
    PlaneScene* scene = view->scene;
    planeBar* bars = scene->barPlanes.front();
    const QString loaded = w.statusLabel->text();
    const int allLinks = scene->linksDrawn;
    const QImage before = SceneSupport::viewPicture(view);

    for (int way = 0; way < 2; ++way) {
        clickAt(view, bars, barMiddle(bars, 12), 0.13f);
        QVERIFY(settle(w));
        QCOMPARE(scene->pick.count(), 1);
        QCOMPARE(w.statusLabel->text(), QStringLiteral("1 row picked"));
        if (way == 0) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(view, &esc);
        } else {
            sendMouse(view, QEvent::MouseButtonPress, QPointF(3, 3), Qt::NoModifier);
            sendMouse(view, QEvent::MouseButtonRelease, QPointF(3, 3), Qt::NoModifier);
        }
        QVERIFY(settle(w));
        QVERIFY(scene->pick.empty());
        for (const planeBase* p : scene->allPlanes())
            QVERIFY(p->picked.empty());
        QCOMPARE(scene->linksDrawn, allLinks);
        QCOMPARE(w.statusLabel->text(), loaded);
        QVERIFY(SceneSupport::viewPicture(view) == before);
    }
}

// The pick goes into the view file and comes back with it: the same rows, the same picture.
void BrushingTest::savedInViewFile()
{
    auto window = sceneWindow(false);
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& a = *window;
    GLWidget* view = a.glWidget;
    planeBar* bars = view->scene->barPlanes.front();
    clickAt(view, bars, barMiddle(bars, 5), 0.13f);
    clickAt(view, bars, barMiddle(bars, 44), 0.13f);
    QVERIFY(settle(a));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picked.plexima"));
    QString error;
    QVERIFY2(a.saveViewFile(path, &error), qPrintable(error));
    const QImage before = view->renderPicture();

    auto reopened = makeWindow();
    QVERIFY(reopened);
    Window& b = *reopened;
    QVERIFY2(b.openViewFile(path), qPrintable(b.statusLabel->text()));
    QVERIFY(settle(b));
    QCOMPARE(b.glWidget->scene->pick.rows(), (Rows{5, 44}));
    QVERIFY(b.statusLabel->text().endsWith(QStringLiteral("; 2 rows picked")));
    QVERIFY(b.glWidget->renderPicture() == before);

    // A pick of a row the data file does not have is refused, and the scene stays.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray json = file.readAll();
    file.close();
    QVERIFY(json.contains("        44\n"));
    json.replace("        44\n", "        50\n");
    QVERIFY(TestSupport::writeFile(path, json));
    QVERIFY(!b.openViewFile(path));
    QVERIFY2(b.statusLabel->text().contains(
                 QStringLiteral("\"picked\" names row 50, but the data file has 50 rows")),
             qPrintable(b.statusLabel->text()));
    QCOMPARE(b.glWidget->scene->pick.rows(), (Rows{5, 44}));
}

PLEXIMA_TEST_MAIN(BrushingTest)
#include "tst_brushing.moc"
