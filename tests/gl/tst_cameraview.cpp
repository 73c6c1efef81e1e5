// The scene camera in the view: orbit, zoom and pan by mouse and keys, picking, hovering and a
// rectangle pick after it moved, fit all, the near limit, the flat view fitted to the window's
// shape, and the camera kept in a view file.
#include "common/OpenGL.h"

#include "PanelFixture.h"
#include "SceneSupport.h"
#include "TestPlane.h"
#include "TestSupport.h"

#include "common/SceneTypes.h"
#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>

using Rows = std::vector<int>;

namespace {

// Where the plane-unit point (u, v) of `plane` is in the view, through the view's camera.
QPointF onScreen(const GLWidget* view, const planeBase* plane, float u, float v)
{
    const Point3 world =
        PlaneGeometry::localToWorld(plane->pose(), PlaneGeometry::planeUnitsToLocal(u, v));
    float x = -1.0f;
    float y = -1.0f;
    view->camera().toView(world, float(view->viewWidth), float(view->viewHeight), x, y);
    return {x, y};
}

void mouse(GLWidget* view, QEvent::Type type, QPointF at, Qt::MouseButton button,
           Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, view->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, keys);
    QApplication::sendEvent(view, &event);
}

// A press, moves in four steps and a release.
void drag(GLWidget* view, QPointF from, QPointF to, Qt::MouseButton button,
          Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    mouse(view, QEvent::MouseButtonPress, from, button, keys);
    for (int i = 1; i <= 4; ++i)
        mouse(view, QEvent::MouseMove, from + (to - from) * (i / 4.0), button, keys);
    mouse(view, QEvent::MouseButtonRelease, to, button, keys);
}

void wheel(GLWidget* view, QPointF at, int notches)
{
    QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
}

void key(GLWidget* view, int code, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, code, keys);
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, code, keys);
    QApplication::sendEvent(view, &release);
}

// The box of the test plane's blue pixels in the view's last frame, in logical pixels.
QRectF blueBox(GLWidget* view)
{
    const QImage image = SceneSupport::viewPicture(view);
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(line[x]);
            // RGBA bytes read as ARGB: red and blue swap places
            if (c.red() - c.blue() > 60 && c.red() > 150) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    const double r = view->devicePixelRatioF();
    return {left / r, top / r, (right - left + 1) / r, (bottom - top + 1) / r};
}

} // namespace

class CameraViewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void openingViewUnchanged();
    void moves_data();
    void moves();
    void keys_data();
    void keys();
    void pickAndHoverAfterMoving();
    void clickWithoutDragStillPicks();
    void fitAll();
    void nearLimit();
    void flatPlaneNotCarriedBehind();
    void flatViewFitsTheWindow_data();
    void flatViewFitsTheWindow();
    void rectangleOnASlantedPlane();
    void keptInViewFile();

private:
    bool settle() { return TestSupport::settle(view); }
    GLWidget* view = nullptr;
    TestPlane* plane = nullptr;
};

void CameraViewTest::initTestCase()
{
    view = TestSupport::makeView(1024, 768);
    if (!view)
        QSKIP("no OpenGL context on this machine");
}

void CameraViewTest::init()
{
    view->makeCurrent();
    view->openCamera(Camera());
    plane = TestPlanes::add(view->scene, 2, 1.5f, -8);
    QVERIFY(settle());
}

void CameraViewTest::cleanup()
{
    view->makeCurrent();
    SceneSupport::removeEveryPlane(view->scene);
    view->scene->sceneState = DisplayMode::Spatial;
    view->scene->pendingRemovals.clear();
    view->openCamera(Camera());
    if (view->size() != QSize(1024, 768)) {
        view->resize(1024, 768);
        QVERIFY(settle());
    }
}

void CameraViewTest::cleanupTestCase()
{
    delete view;
}

// With nothing touched, the camera is the opening one and the plane stands where it always did.
void CameraViewTest::openingViewUnchanged()
{
    QVERIFY(view->camera().isOpening());
    const QRectF box = blueBox(view);
    // a 4 x 3 plane at depth 8 under a 60-degree field, 768 pixels high: 166 pixels tall
    const double tall = 3.0 / (2.0 * 8.0 * std::tan(M_PI / 6.0)) * 768.0;
    QVERIFY2(std::fabs(box.height() - tall) < 2.0, qPrintable(QString::number(box.height())));
    QVERIFY(std::fabs(box.center().x() - 512.0) < 1.5);
    QVERIFY(std::fabs(box.center().y() - 384.0) < 1.5);
}

void CameraViewTest::moves_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<double>("widthRatio");
    QTest::addColumn<QPointF>("shift");
    QTest::addColumn<double>("tolerance");
    // Turned by 40 degrees about its own centre (the scene's), the plane narrows and stays put.
    const double turned = std::cos(40.0 * M_PI / 180.0);
    // (Its box moves a little: the nearer half looks larger.)
    QTest::newRow("orbit, right drag")
        << QStringLiteral("right") << turned << QPointF(0, 0) << 25.0;
    QTest::newRow("orbit, left drag on empty space")
        << QStringLiteral("left-empty") << turned << QPointF(0, 0) << 25.0;
    QTest::newRow("zoom, two wheel notches at its centre")
        << QStringLiteral("wheel") << 1.0 / (0.85 * 0.85) << QPointF(0, 0) << 3.0;
    QTest::newRow("pan, middle drag") << QStringLiteral("middle") << 1.0 << QPointF(60, 30) << 3.0;
    QTest::newRow("pan, Shift+right drag")
        << QStringLiteral("shift-right") << 1.0 << QPointF(60, 30) << 3.0;
}

void CameraViewTest::moves()
{
    QFETCH(QString, how);
    QFETCH(double, widthRatio);
    QFETCH(QPointF, shift);
    QFETCH(double, tolerance);
    const QRectF before = blueBox(view);
    const QPointF empty(40, 40);
    if (how == QLatin1String("right"))
        drag(view, before.center(), before.center() + QPointF(100, 0), Qt::RightButton);
    else if (how == QLatin1String("left-empty"))
        drag(view, empty, empty + QPointF(100, 0), Qt::LeftButton);
    else if (how == QLatin1String("wheel"))
        wheel(view, before.center(), 2);
    else if (how == QLatin1String("middle"))
        drag(view, empty, empty + shift, Qt::MiddleButton);
    else
        drag(view, empty, empty + shift, Qt::RightButton, Qt::ShiftModifier);
    QVERIFY(settle());
    QVERIFY(!view->camera().isOpening());
    const QRectF after = blueBox(view);
    QVERIFY(!after.isEmpty());
    const double ratio = after.width() / before.width();
    QVERIFY2(std::fabs(ratio - widthRatio) < 0.04, qPrintable(QString::number(ratio)));
    const QPointF moved = after.center() - before.center();
    QVERIFY2(std::fabs(moved.x() - shift.x()) < tolerance &&
                 std::fabs(moved.y() - shift.y()) < tolerance,
             qPrintable(QStringLiteral("%1,%2").arg(moved.x()).arg(moved.y())));
    // A drag picks nothing on its way.
    QCOMPARE(plane->highlighted, -1);
    QCOMPARE(plane->lastHitU, -1.0f);
    // Reset brings the opening view back, pixel for pixel where the plane stands.
    view->resetCamera();
    QVERIFY(settle());
    QVERIFY(view->camera().isOpening());
    QCOMPARE(blueBox(view), before);
}

void CameraViewTest::keys_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("shift");
    // the turn it gives exactly, and which way the eye moves along one axis (0 x, 1 y, 2 z)
    QTest::addColumn<float>("rotX");
    QTest::addColumn<float>("rotY");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("sign");
    QTest::newRow("left: the eye goes round to the right")
        << int(Qt::Key_Left) << false << 0.0f << 5.0f << 0 << 1;
    QTest::newRow("right") << int(Qt::Key_Right) << false << 0.0f << -5.0f << 0 << -1;
    QTest::newRow("up: the eye goes down") << int(Qt::Key_Up) << false << 5.0f << 0.0f << 1 << -1;
    QTest::newRow("down") << int(Qt::Key_Down) << false << -5.0f << 0.0f << 1 << 1;
    QTest::newRow("shift+right moves the scene right")
        << int(Qt::Key_Right) << true << 0.0f << 0.0f << 0 << -1;
    QTest::newRow("shift+up moves it up") << int(Qt::Key_Up) << true << 0.0f << 0.0f << 1 << -1;
    QTest::newRow("plus comes nearer") << int(Qt::Key_Plus) << false << 0.0f << 0.0f << 2 << -1;
    QTest::newRow("minus goes back") << int(Qt::Key_Minus) << false << 0.0f << 0.0f << 2 << 1;
}

void CameraViewTest::keys()
{
    QFETCH(int, code);
    QFETCH(bool, shift);
    QFETCH(float, rotX);
    QFETCH(float, rotY);
    QFETCH(int, axis);
    QFETCH(int, sign);
    key(view, code, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY(settle());
    const PlanePose c = view->camera().pose;
    QCOMPARE(c.rotX, rotX);
    QCOMPARE(c.rotY, rotY);
    const float moved = axis == 0 ? c.x : (axis == 1 ? c.y : c.z);
    QVERIFY2(moved * float(sign) > 0.01f, qPrintable(QString::number(moved)));
    // The plane is still in view.
    QVERIFY(!blueBox(view).isEmpty());
}

void CameraViewTest::pickAndHoverAfterMoving()
{
    Camera turned;
    turned.orbit(plane->centerInWorld(), 35.0f, -20.0f);
    turned.moveToward(plane->centerInWorld(), 0.3f);
    view->setCamera(turned);
    QVERIFY(settle());
    plane->hitItem = 2;
    for (const QPointF uv : {QPointF(0.3, 0.7), QPointF(0.8, 0.15)}) {
        const QPointF at = onScreen(view, plane, float(uv.x()), float(uv.y()));
        // What hovering asks: the item a click would pick.
        view->makeCurrent();
        const SceneItem under = view->scene->itemUnder(float(at.x()), float(at.y()));
        QCOMPARE(under.kind, int(PlaneKind::Bar));
        QCOMPARE(under.index, 0);
        mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        QVERIFY(settle());
        QCOMPARE(plane->highlighted, 2);
        QVERIFY2(std::fabs(plane->lastHitU - uv.x()) < 0.005 &&
                     std::fabs(plane->lastHitV - uv.y()) < 0.005,
                 qPrintable(QStringLiteral("%1,%2").arg(plane->lastHitU).arg(plane->lastHitV)));
    }
    // Off the plane, nothing is under the mouse and a click clears the highlight.
    view->makeCurrent();
    QCOMPARE(view->scene->itemUnder(5, 5).kind, 0);
    mouse(view, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton);
    QCOMPARE(plane->highlighted, -1);
}

// A right click that does not move picks, as every button always did.
void CameraViewTest::clickWithoutDragStillPicks()
{
    plane->hitItem = 1;
    const QPointF at = onScreen(view, plane, 0.5f, 0.5f);
    mouse(view, QEvent::MouseButtonPress, at, Qt::RightButton);
    mouse(view, QEvent::MouseMove, at + QPointF(1, 1), Qt::RightButton);
    mouse(view, QEvent::MouseButtonRelease, at + QPointF(1, 1), Qt::RightButton);
    QVERIFY(settle());
    QCOMPARE(plane->highlighted, 1);
    QVERIFY(view->camera().isOpening());
}

// Home, and a double click on empty space, frame every plane with a margin.
void CameraViewTest::fitAll()
{
    view->makeCurrent();
    TestPlanes::add(view->scene, -6, 5, -14, 0, 30);
    TestPlanes::add(view->scene, 9, -4, -11, 10, -30);
    QVERIFY(settle());
    for (const bool byKey : {true, false}) {
        view->openCamera(Camera());
        QVERIFY(settle());
        // part of the scene is outside the opening view
        const QRectF cut = blueBox(view);
        QVERIFY(cut.left() <= 0.5 || cut.right() >= 1023.5);
        if (byKey) {
            key(view, Qt::Key_Home);
        } else {
            QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        }
        QVERIFY(settle());
        const QRectF box = blueBox(view);
        const double marginX = 0.04 * 1024;
        const double marginY = 0.04 * 768;
        QVERIFY2(box.left() >= marginX - 2 && box.right() <= 1024 - marginX + 2 &&
                     box.top() >= marginY - 2 && box.bottom() <= 768 - marginY + 2,
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(box.left())
                                .arg(box.top())
                                .arg(box.right())
                                .arg(box.bottom())));
        // and it fills the view on one axis
        QVERIFY(box.left() < marginX + 3 || box.top() < marginY + 3);
    }
}

// Zooming in as far as the wheel goes stops at the near limit: the plane fills the view and
// is never cut by the near plane.
void CameraViewTest::nearLimit()
{
    const QPointF at = onScreen(view, plane, 0.5f, 0.5f);
    for (int i = 0; i < 60; ++i)
        wheel(view, at, 1);
    QVERIFY(settle());
    const std::vector<Point3> corners = planeBase::corners(plane->pose());
    QVERIFY(std::fabs(view->camera().nearestDepth(corners) - Camera::nearLimit) < 0.01f);
    // the whole view is the plane's
    const QImage image = SceneSupport::viewPicture(view);
    const QRectF box = blueBox(view);
    QCOMPARE(box.size(), QSizeF(1024, 768));
    QVERIFY(!image.isNull());
    // and the camera keeps its distance when pushed again
    const Camera reached = view->camera();
    wheel(view, at, 5);
    QVERIFY(settle());
    QVERIFY(std::fabs(view->camera().pose.z - reached.pose.z) < 1e-3f);
    QVERIFY(view->camera().nearestDepth(corners) >= Camera::nearLimit - 1e-3f);
}

// A Ctrl+middle drag on the flat plane's centre, pulling it toward the eye, stops at the near
// limit; the plane stays in view and can be grabbed again.
void CameraViewTest::flatPlaneNotCarriedBehind()
{
    view->animateToFlat(PlaneKind::Bar, 0);
    QVERIFY(settle());
    QCOMPARE(plane->displayMode, int(DisplayMode::Flat));
    view->beginNavigation();
    const QPointF centre = onScreen(view, plane, 0.5f, 0.5f);
    view->makeCurrent();
    view->scene->navigatePress(float(centre.x()), float(centre.y()), 1);
    QCOMPARE(plane->dragMode, int(DragMode::MoveZ));
    for (int y = 1; y <= 100; ++y)
        view->scene->navigateDrag(float(centre.x()), float(centre.y()) + 20.0f * y);
    view->scene->release();
    view->endNavigation();
    QVERIFY(settle());
    const std::vector<Point3> corners = planeBase::corners(plane->pose());
    QVERIFY(view->camera().nearestDepth(corners) >= Camera::nearLimit - 1e-3f);
    QVERIFY(!blueBox(view).isEmpty());
    view->makeCurrent();
    QCOMPARE(view->scene->itemUnder(float(centre.x()), float(centre.y())).kind,
             int(PlaneKind::Bar));
}

void CameraViewTest::flatViewFitsTheWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("orbited");
    QTest::newRow("4:3") << QSize(1024, 768) << false;
    QTest::newRow("the county window's view, orbited") << QSize(1275, 1000) << true;
    QTest::newRow("tall") << QSize(600, 900) << false;
}

void CameraViewTest::flatViewFitsTheWindow()
{
    QFETCH(QSize, size);
    QFETCH(bool, orbited);
    view->resize(size);
    QVERIFY(settle());
    if (orbited) {
        Camera c;
        c.orbit(plane->centerInWorld(), -50.0f, 25.0f);
        view->setCamera(c);
    }
    view->animateToFlat(PlaneKind::Bar, 0);
    QVERIFY(settle());
    QCOMPARE(plane->displayMode, int(DisplayMode::Flat));
    const QRectF box = blueBox(view);
    const double width = view->viewWidth;
    const double height = view->viewHeight;
    const double left = box.left() / width;
    const double top = box.top() / height;
    const double right = 1.0 - (box.right()) / width;
    const double bottom = 1.0 - (box.bottom()) / height;
    const QString where = QStringLiteral("%1 %2 %3 %4").arg(left).arg(top).arg(right).arg(bottom);
    // the whole plane with the margin on every side, met on one axis, and centred
    QVERIFY2(std::min({left, top, right, bottom}) > 0.035, qPrintable(where));
    QVERIFY2(std::fabs(std::min(left, top) - 0.04) < 0.005, qPrintable(where));
    QVERIFY2(std::fabs(left - right) < 0.005 && std::fabs(top - bottom) < 0.005, qPrintable(where));
    // The window changes its shape: the flat plane fits the new one.
    view->resize(size.height(), size.width());
    QVERIFY(settle());
    const QRectF again = blueBox(view);
    QVERIFY(again.left() > 0.035 * view->viewWidth && again.top() > 0.035 * view->viewHeight);
    QVERIFY(again.right() < 0.965 * view->viewWidth && again.bottom() < 0.965 * view->viewHeight);
    // Back in space it stands where it stood, seen through the camera.
    view->animateToSpatial(PlaneKind::Bar, 0);
    QVERIFY(settle());
    QCOMPARE(plane->pose(), (PlanePose{2, 1.5f, -8, 0, 0}));
}

// A Shift+drag rectangle on a bar chart turned in space, seen from a camera turned the other
// way, picks the bars it covers.
void CameraViewTest::rectangleOnASlantedPlane()
{
    auto window = PanelFixture::makeWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& w = *window;
    QVERIFY(w.loadFileNow(QFINDTESTDATA("../examples/usa-states.txt")));
    GLWidget* shown = w.glWidget;
    shown->makeCurrent();
    shown->scene->addPlane(PlaneKind::Bar, shown->table, {0, 4}, 3, 2, -7, -15, -25);
    planeBar* bars = shown->scene->barPlanes.front();
    Camera c;
    c.orbit(bars->centerInWorld(), 30.0f, 15.0f);
    shown->setCamera(c);
    QVERIFY(QTest::qWaitFor([&w] { return w.viewSettled(); }, 20000));
    const float u0 = bars->places.barLeft(10) + bars->barWidth * 0.5f;
    const float u1 = bars->places.barLeft(14) + bars->barWidth * 0.5f;
    const QPointF from = onScreen(shown, bars, u0, 0.05f);
    const QPointF to = onScreen(shown, bars, u1, 0.2f);
    mouse(shown, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::ShiftModifier);
    mouse(shown, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, Qt::ShiftModifier);
    mouse(shown, QEvent::MouseMove, to, Qt::LeftButton, Qt::ShiftModifier);
    const SceneBrush& brush = shown->scene->brushing();
    QVERIFY(brush.rectangleShown());
    QVERIFY(std::fabs(brush.rectangle[2] - u1) < 0.002f);
    QVERIFY(std::fabs(brush.rectangle[3] - 0.2f) < 0.005f);
    mouse(shown, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(shown->scene->pick.rows(), (Rows{10, 11, 12, 13, 14}));
    QVERIFY(c == shown->camera());
}

// Saved with the view, the camera comes back when it is opened, and reset returns to it.
void CameraViewTest::keptInViewFile()
{
    auto window = PanelFixture::makeWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& w = *window;
    QVERIFY(w.loadFileNow(QFINDTESTDATA("../examples/usa-states.txt")));
    GLWidget* shown = w.glWidget;
    shown->makeCurrent();
    shown->scene->addPlane(PlaneKind::Map, shown->table, {0, 2, 3}, -3, 2, -9, 0, 20);
    Camera c;
    c.orbit(shown->scene->mapPlanes.front()->centerInWorld(), 22.5f, -12.25f);
    c.pan(0.5f, -0.25f);
    shown->setCamera(c);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("turned.plexima"));
    QString error;
    QVERIFY2(w.saveViewFile(path, &error), qPrintable(error));
    shown->setCamera(Camera());
    QVERIFY(w.openFile(path));
    QVERIFY(QTest::qWaitFor([&w] { return w.viewSettled(); }, 20000));
    QCOMPARE(shown->camera(), c);
    shown->setCamera(Camera());
    shown->resetCamera();
    QCOMPARE(shown->camera(), c);
    // A view saved from the opening camera names none, and opens from the opening camera.
    shown->openCamera(Camera());
    QVERIFY2(w.saveViewFile(path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("\"camera\""));
    shown->setCamera(c);
    QVERIFY(w.openFile(path));
    QVERIFY(QTest::qWaitFor([&w] { return w.viewSettled(); }, 20000));
    QVERIFY(shown->camera().isOpening());
}

PLEXIMA_TEST_MAIN(CameraViewTest)
#include "tst_cameraview.moc"
