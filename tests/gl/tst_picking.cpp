/*
 * Checks that mouse positions find the right plane, point and handle in a scene drawn with a real
 * depth buffer. The usual path is to place planes, draw a frame, let ViewProjection::onScreen turn
 * a plane point (u, v) into a mouse position, and hand that to the plane, the scene or the view.
 * The frame has to come before the press, because hits are decided against the depth it left. One
 * view serves all tests, and cleanup() empties its scene in between.
 */
#include "common/OpenGL.h"

#include "TestPlane.h"
#include "TestSupport.h"
#include "ViewProjection.h"

#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QtTest>
#include <cmath>

class PickingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void roundTrip_data();
    void roundTrip();
    void nearerPlaneTakesTheClick();
    void backgroundClearsHighlights();
    void extensionIsNoHit();
    void planesWithinToleranceFavourTheFarther();
    void planeBeforeTheFlatOneTakesItsPixels();
    void followsResize();
    void handles_data();
    void handles();
    void zoomFlights();
    void deleteRemovesAtNextFrame();
    void viewRoutesButtonsAndControl();

private:
    // Draws one frame with a step of 0.016 s, so flights move on a little and requested deletions
    // are carried out.
    void frame()
    {
        view->makeCurrent();
        view->scene->renderFrame(0.016f);
    }
    // The frame comes first because it may move the plane; projecting before it would aim at where
    // a flying plane used to be. Button 0 is the left one, 1 the middle one. Unlike press(), which
    // picks an item, navigatePress() offers the press to the handles.
    void pressAt(const planeBase* plane, float u, float v, int button = 0)
    {
        frame();
        const QPointF p = ViewProjection::onScreen(view, plane, u, v);
        view->scene->navigatePress(float(p.x()), float(p.y()), button);
    }

    GLWidget* view = nullptr;
};

void PickingTest::initTestCase()
{
    view = TestSupport::makeView();
    if (!view)
        QSKIP("no OpenGL context on this machine");
    // The suite also runs at twice the pixel density: mouse positions stay logical while the
    // depth buffer has device pixels.
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1.0;
    QCOMPARE(view->devicePixelRatioF(), scale);
    // At scale 2, a view 1000 wide in logical units must report 2000 device pixels.
    QCOMPARE(view->viewPixelWidth(), qRound(view->viewWidth * scale));
}

// Runs after each test and each data row, also when a check failed halfway, so it has to undo
// whatever state a test may have stopped in.
void PickingTest::cleanup()
{
    view->makeCurrent();
    // The list closes up after a removal, so index 0 is taken until nothing is left.
    while (!view->scene->barPlanes.empty())
        view->scene->removePlane(PlaneKind::Bar, 0);
    view->scene->sceneState = DisplayMode::Spatial;
    // Removals still waiting for a frame must not carry over to the planes of the next test.
    view->scene->pendingRemovals.clear();
    view->navigating = false;
}

void PickingTest::cleanupTestCase()
{
    delete view;
}

void PickingTest::roundTrip_data()
{
    QTest::addColumn<PlanePose>("pose");
    QTest::addColumn<float>("u");
    QTest::addColumn<float>("v");
    QTest::newRow("facing") << PlanePose{2, 1.5f, -8, 0, 0} << 0.3f << 0.6f;
    QTest::newRow("turned about y") << PlanePose{0, 2, -9, 0, 35} << 0.7f << 0.2f;
    QTest::newRow("turned both ways") << PlanePose{1, 1, -7, -25, -40} << 0.5f << 0.5f;
    QTest::newRow("near a corner") << PlanePose{2, 1.5f, -6, 10, 10} << 0.02f << 0.97f;
}

void PickingTest::roundTrip()
{
    QFETCH(PlanePose, pose);
    QFETCH(float, u);
    QFETCH(float, v);
    TestPlane* p = TestPlanes::add(view->scene, pose.x, pose.y, pose.z, pose.rotX, pose.rotY);
    frame();
    const QPointF at = ViewProjection::onScreen(view, p, u, v);
    float x = float(at.x());
    float y = float(at.y());
    // Overwrites x and y: screen position in, plane coordinates out.
    p->toPlaneCoords(x, y);
    // Half a pixel, expressed in plane units at that point of the plane.
    const QPointF du = ViewProjection::onScreen(view, p, u + 0.01f, v) - at;
    const QPointF dv = ViewProjection::onScreen(view, p, u, v + 0.01f) - at;
    // Pixels per plane unit, measured locally because perspective and rotation change it across
    // the plane. If a step of 0.01 covers 3 pixels, the rate is 300 and the half-pixel limit
    // allows an error of about 0.0017.
    const double pixelsPerUnitU = std::hypot(du.x(), du.y()) / 0.01;
    const double pixelsPerUnitV = std::hypot(dv.x(), dv.y()) / 0.01;
    QVERIFY2(std::fabs(x - u) * pixelsPerUnitU < 0.5,
             qPrintable(QStringLiteral("u %1 for %2").arg(x).arg(u)));
    QVERIFY2(std::fabs(y - v) * pixelsPerUnitV < 0.5,
             qPrintable(QStringLiteral("v %1 for %2").arg(y).arg(v)));
}

void PickingTest::nearerPlaneTakesTheClick()
{
    TestPlane* far = TestPlanes::add(view->scene, 2, 1.5f, -12);
    TestPlane* near = TestPlanes::add(view->scene, 2, 1.5f, -8);
    far->hitItem = 3;
    near->hitItem = 4;
    // The far plane starts with a highlight, so the press has to clear this one as well as set the
    // near one.
    far->highlighted = 1;
    frame();
    const QPointF at = ViewProjection::onScreen(view, near, 0.5f, 0.5f);
    view->scene->press(float(at.x()), float(at.y()));
    QCOMPARE(near->highlighted, 4);
    QCOMPARE(far->highlighted, -1);
    QVERIFY(std::fabs(near->lastHitU - 0.5f) < 0.01f);
}

void PickingTest::backgroundClearsHighlights()
{
    TestPlane* a = TestPlanes::add(view->scene, 2, 1.5f, -12);
    TestPlane* b = TestPlanes::add(view->scene, -3, 1.5f, -10);
    a->highlighted = 2;
    // 0 is a real item, unlike -1, which means no highlight.
    b->highlighted = 0;
    frame();
    view->scene->press(3, 3); // a corner of the view, far from both planes
    QCOMPARE(a->highlighted, -1);
    QCOMPARE(b->highlighted, -1);
    QVERIFY(a->needsRedraw && b->needsRedraw);
}

void PickingTest::extensionIsNoHit()
{
    // Two planes side by side in one plane of space: a click on the right one lies on the left
    // one's extension.
    TestPlane* left = TestPlanes::add(view->scene, -1, 1.5f, -10);
    TestPlane* right = TestPlanes::add(view->scene, 3.5f, 1.5f, -10);
    frame();
    const QPointF at = ViewProjection::onScreen(view, right, 0.5f, 0.5f);
    float x = float(at.x());
    float y = float(at.y());
    left->toPlaneCoords(x, y);
    QVERIFY(x > 1.0f);
    QVERIFY(std::fabs(y - 0.5f) < 0.01f);
    // Both planes have the same depth at the mouse, so depth alone cannot reject the left one; it
    // has to notice that x is past 1, its right edge. pickItem is called directly so that neither
    // plane can take the press from the other.
    QVERIFY(!left->pickItem(float(at.x()), float(at.y())));
    QVERIFY(right->pickItem(float(at.x()), float(at.y())));
}

// The two lie 0.03 apart, too close for the depth comparison to tell them apart, so both would
// accept the press. Planes are asked in draw order, farther first, which is why b gets it though a
// is in front.
void PickingTest::planesWithinToleranceFavourTheFarther()
{
    TestPlane* a = TestPlanes::add(view->scene, 2, 1.5f, -10);
    TestPlane* b = TestPlanes::add(view->scene, 2, 1.5f, -10.03f);
    a->hitItem = 1;
    b->hitItem = 2;
    // Index 1 is b, the second plane added: it is drawn first.
    QCOMPARE(view->scene->drawOrder.front(), (DrawOrderEntry{1, PlaneKind::Bar}));
    frame();
    const QPointF at = ViewProjection::onScreen(view, a, 0.5f, 0.5f);
    view->scene->press(float(at.x()), float(at.y()));
    QCOMPARE(b->highlighted, 2);
    QCOMPARE(a->highlighted, -1);
}

void PickingTest::planeBeforeTheFlatOneTakesItsPixels()
{
    TestPlane* flat = TestPlanes::add(view->scene, 0, 0, -10);
    TestPlane* close = TestPlanes::add(view->scene, 1, 1, -2);
    flat->setPose(flat->pose2D);
    flat->displayMode = DisplayMode::Flat;
    // Pose and mode were set by hand, so the order is sorted again before the frame.
    view->scene->sortDrawOrderStep();
    frame();
    const QPointF at = ViewProjection::onScreen(view, close, 0.5f, 0.5f);
    view->scene->press(float(at.x()), float(at.y()));
    QCOMPARE(close->highlighted, close->hitItem);
    QCOMPARE(flat->highlighted, -1);
}

void PickingTest::followsResize()
{
    TestPlane* p = TestPlanes::add(view->scene, 2, 1.5f, -8, 0, 20);
    const QSize old = view->size();
    view->resize(1300, 800);
    // The resize reaches the view through the event loop, so wait for the new width before
    // drawing.
    QVERIFY(QTest::qWaitFor([&] { return view->viewWidth == 1300; }, 3000));
    frame();
    const QPointF at = ViewProjection::onScreen(view, p, 0.25f, 0.75f);
    float x = float(at.x());
    float y = float(at.y());
    p->toPlaneCoords(x, y);
    QVERIFY(std::fabs(x - 0.25f) < 0.01f && std::fabs(y - 0.75f) < 0.01f);
    // The view is shared, so later tests need the old size back.
    view->resize(old);
    QVERIFY(QTest::qWaitFor([&] { return view->viewWidth == old.width(); }, 3000));
}

void PickingTest::handles_data()
{
    QTest::addColumn<float>("u");
    QTest::addColumn<float>("v");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("left edge") << 0.01f << 0.5f << 0 << int(DragMode::TurnY) << false;
    QTest::newRow("bottom edge") << 0.5f << 0.015f << 0 << int(DragMode::TurnX) << false;
    // Both edge strips cover this point; the left one wins.
    QTest::newRow("corner is the left edge")
        << 0.01f << 0.015f << 0 << int(DragMode::TurnY) << false;
    QTest::newRow("centre, left button") << 0.5f << 0.5f << 0 << int(DragMode::MoveXY) << false;
    QTest::newRow("centre, middle button") << 0.5f << 0.5f << 1 << int(DragMode::MoveZ) << false;
    QTest::newRow("delete") << 0.96f << 0.95f << 0 << int(DragMode::None) << true;
    QTest::newRow("no handle") << 0.3f << 0.7f << 0 << int(DragMode::None) << false;
}

void PickingTest::handles()
{
    QFETCH(float, u);
    QFETCH(float, v);
    QFETCH(int, button);
    QFETCH(int, mode);
    QFETCH(bool, deleted);
    // Draw order: back, p, then a plane in front of p but off to the side of the view.
    TestPlane* back = TestPlanes::add(view->scene, 2, 1.5f, -14);
    TestPlane* p = TestPlanes::add(view->scene, 2, 1.5f, -7);
    TestPlane* aside = TestPlanes::add(view->scene, 12, 1.5f, -5);
    // -1 marks a plane that has not been asked; the mouse positions used here are not negative.
    for (TestPlane* plane : {back, p, aside})
        plane->lastMouseX = plane->lastMouseY = -1.0f;
    pressAt(p, u, v, button);
    QCOMPARE(p->dragMode, mode);
    QCOMPARE(p->deleteRequested, deleted);
    // Planes are asked in draw order until one takes the press. The plane behind p is asked
    // first (it notes the mouse) and declines: what lies under the mouse is p, not itself.
    QVERIFY(back->lastMouseX >= 0.0f);
    QCOMPARE(back->lastMouseX, p->lastMouseX);
    QCOMPARE(back->dragMode, int(DragMode::None));
    QVERIFY(!back->deleteRequested);
    // p takes it, so the plane after it in the order is not asked at all.
    QCOMPARE(aside->lastMouseX, -1.0f);
    QCOMPARE(aside->dragMode, int(DragMode::None));
    view->scene->release();
    QCOMPARE(p->dragMode, int(DragMode::None));
}

// Follows a plane through a round trip: a press in the zoom region sends it flat, and another one
// there sends it back. Time is handed in explicitly: the 0.016 s frame inside pressAt leaves it in
// flight, a step of 0.25 s ends the flight.
void PickingTest::zoomFlights()
{
    TestPlane* p = TestPlanes::add(view->scene, 2, 1.5f, -7);
    view->scene->navigateBegin();
    QCOMPARE(p->icons[0].state, int(IconState::Shown));
    pressAt(p, 0.9f, 0.95f);
    QCOMPARE(p->displayMode, int(DisplayMode::Animating));
    QVERIFY(p->goingTo2D);
    QCOMPARE(p->icons[0].state, int(IconState::Hidden));
    QCOMPARE(p->icons[2].state, int(IconState::Hidden));
    QCOMPARE(p->icons[4].state, int(IconState::Shown));

    // While it flies, the zoom region changes nothing but icon states.
    pressAt(p, 0.9f, 0.95f);
    QVERIFY(p->goingTo2D && !p->goingTo3D);

    view->makeCurrent();
    view->scene->renderFrame(0.25f);
    QCOMPARE(p->displayMode, int(DisplayMode::Flat));
    pressAt(p, 0.9f, 0.95f);
    QVERIFY(p->goingTo3D);
    QCOMPARE(p->icons[0].state, int(IconState::Shown));
    view->scene->renderFrame(0.25f);
    QCOMPARE(p->displayMode, int(DisplayMode::Spatial));
    QCOMPARE(p->pose(), (PlanePose{2, 1.5f, -7, 0, 0}));
}

void PickingTest::deleteRemovesAtNextFrame()
{
    TestPlane* keep = TestPlanes::add(view->scene, -3, 1.5f, -12);
    TestPlane* doomed = TestPlanes::add(view->scene, 2, 1.5f, -7);
    Q_UNUSED(keep);
    pressAt(doomed, 0.96f, 0.95f);
    QVERIFY(doomed->deleteRequested);
    // The press just flags the plane; the scene still holds both.
    QCOMPARE(view->scene->barPlanes.size(), size_t(2));
    frame();
    QCOMPARE(view->scene->barPlanes.size(), size_t(1));
    // Draw order and link records shrink along with the list, so the three stay in step.
    QCOMPARE(view->scene->drawOrder.size(), size_t(1));
    QCOMPARE(view->scene->linkRecords.size(), size_t(1));
    QVERIFY(view->scene->planeRemoved);
    QCOMPARE(view->scene->removedIndex, 1);
}

void PickingTest::viewRoutesButtonsAndControl()
{
    TestPlane* p = TestPlanes::add(view->scene, 2, 1.5f, -7);
    p->hitItem = 5;
    frame();
    const QPoint centre = ViewProjection::onScreen(view, p, 0.5f, 0.5f).toPoint();

    // Without Control every button picks.
    QTest::mouseClick(view, Qt::RightButton, {}, centre);
    QCOMPARE(p->highlighted, 5);

    // With Control the right button does nothing, the left grabs, and letting Control go ends
    // the drag and hides the handles.
    const QByteArray said = TestSupport::captureStdout([&] {
        QTest::keyPress(view, Qt::Key_Control);
        QTest::mousePress(view, Qt::RightButton, Qt::ControlModifier, centre);
        // A failing QCOMPARE in here returns from the lambda alone, so the checks after the
        // capture still run.
        QCOMPARE(p->dragMode, int(DragMode::None));
        QTest::mouseRelease(view, Qt::RightButton, Qt::ControlModifier, centre);
        frame();
        QTest::mousePress(view, Qt::LeftButton, Qt::ControlModifier, centre);
        QCOMPARE(p->dragMode, int(DragMode::MoveXY));
        QTest::mouseMove(view, centre + QPoint(30, 0));
        // The left button is still down: releasing Control is enough to end the drag.
        QTest::keyRelease(view, Qt::Key_Control);
    });
    QCOMPARE(p->dragMode, int(DragMode::None));
    QVERIFY(p->posX > 2.0f);
    for (const PlaneIcon& icon : p->icons)
        QCOMPARE(icon.state, int(IconState::Hidden));
    // A message starts with its line break, so this cannot be satisfied by "release navigate",
    // where a space comes before the word.
    QVERIFY(said.contains("\nnavigate"));
    QVERIFY(said.endsWith("\nrelease navigate"));
    // Balances the left press above, whose drag ended without a mouse release.
    QTest::mouseRelease(view, Qt::LeftButton, {}, centre + QPoint(30, 0));
}

PLEXIMA_TEST_MAIN(PickingTest)
#include "tst_picking.moc"
