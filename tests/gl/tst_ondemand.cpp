// Drawing on demand: a still view draws nothing, the frame clock starts afresh after a still
// spell, and every picture equals the one the view draws when it draws every frame.
#include "common/OpenGL.h"

#include "SceneSupport.h"
#include "TestSupport.h"
#include "ViewProjection.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "planes/planeBar.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QtTest>

class OnDemandTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void stillViewDrawsNothing();
    void flightAfterStillSpellKeepsItsSteps();
    void sameAsEveryFrame_data();
    void sameAsEveryFrame();

private:
    // A map and a bar chart of the sample, linked, at fixed places; nothing highlighted.
    void buildScene();
    // The picture of the frame drawn `frames` swaps from now, or of the first frame after which
    // `until` holds; read from the view's framebuffer as soon as that frame is shown.
    QImage frameWhere(const std::function<bool()>& until);
    QPointF onScreen(const planeBase* plane, float u, float v);

    GLWidget* view = nullptr;
    double fakeNow = 100.0;
};

void OnDemandTest::initTestCase()
{
    view = TestSupport::makeView();
    if (!view)
        QSKIP("no OpenGL context on this machine");
    // Every reading of the clock moves it on by 20 ms: each frame's step is the same in every
    // mode, so the pictures of a flight can be compared exactly.
    view->timer.source = [this] { return fakeNow += 0.02; };
    QVERIFY(view->loadData(QFINDTESTDATA("../examples/usa-states.txt")));
}

void OnDemandTest::cleanupTestCase()
{
    delete view;
}

void OnDemandTest::buildScene()
{
    view->setContinuous(false);
    QVERIFY(TestSupport::settle(view));
    view->makeCurrent();
    PlaneScene* scene = view->scene;
    SceneSupport::removeEveryPlane(scene);
    scene->addPlane(PlaneKind::Map, view->table, {0, 2, 3}, -3, 2, -9, 0, 20);
    scene->addPlane(PlaneKind::Bar, view->table, {0, 4}, 3, 2, -7, 0, -10);
    QVERIFY(TestSupport::settle(view));
}

QImage OnDemandTest::frameWhere(const std::function<bool()>& until)
{
    QImage picture;
    const auto connection = connect(view, &QOpenGLWidget::frameSwapped, this, [&] {
        if (picture.isNull() && until())
            picture = SceneSupport::viewPicture(view);
    });
    if (!QTest::qWaitFor([&] { return !picture.isNull(); }, 20000))
        qWarning("no frame came");
    disconnect(connection);
    return picture;
}

QPointF OnDemandTest::onScreen(const planeBase* plane, float u, float v)
{
    return ViewProjection::onScreen(view, plane, u, v);
}

void OnDemandTest::stillViewDrawsNothing()
{
    buildScene();
    const quint64 frames = view->frameCount;
    QTest::qWait(400);
    QCOMPARE(view->frameCount, frames);
    QVERIFY(view->settled());

    // A change asks for a frame, and the view settles again after it.
    view->scene->navigateBegin();
    QVERIFY(!view->settled());
    QVERIFY(TestSupport::settle(view));
    QVERIFY(view->frameCount > frames);
    view->scene->navigateEnd();
    QVERIFY(TestSupport::settle(view));
}

void OnDemandTest::flightAfterStillSpellKeepsItsSteps()
{
    // Half a minute with nothing on screen changing, then a flight: its first step is one
    // frame long, so it neither jumps nor lands at once.
    buildScene();
    fakeNow += 30.0;
    planeBar* bars = view->scene->barPlanes.front();
    const PlanePose before = bars->pose();
    view->animateToFlat(PlaneKind::Bar, 0);
    const quint64 first = view->frameCount + 1;
    QVERIFY(QTest::qWaitFor([&] { return view->frameCount >= first; }, 10000));
    QVERIFY2(view->lastFrameTime < 0.05f, qPrintable(QString::number(view->lastFrameTime)));
    QVERIFY(bars->displayMode == DisplayMode::Animating);
    QVERIFY(!(bars->pose() == before));
    QVERIFY(TestSupport::settle(view, 20000));
    QCOMPARE(bars->displayMode, int(DisplayMode::Flat));
    view->animateToSpatial(PlaneKind::Bar, 0);
    QVERIFY(TestSupport::settle(view, 20000));
}

void OnDemandTest::sameAsEveryFrame_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("highlight of a bar") << QStringLiteral("highlight");
    QTest::newRow("links after a drag") << QStringLiteral("drag");
    QTest::newRow("first frame of a flight after a still spell") << QStringLiteral("flightFirst");
    QTest::newRow("last frame of a flight after a still spell") << QStringLiteral("flightLast");
}

void OnDemandTest::sameAsEveryFrame()
{
    QFETCH(QString, step);
    QImage pictures[2];
    for (int mode = 0; mode < 2; ++mode) {
        const bool everyFrame = mode == 1;
        buildScene();
        view->setContinuous(everyFrame);
        PlaneScene* scene = view->scene;
        planeBar* bars = scene->barPlanes.front();
        if (everyFrame) {
            QTest::qWait(200); // frames keep coming through the still spell
        } else {
            QVERIFY(TestSupport::settle(view));
            fakeNow += 30.0; // the still spell draws nothing, but the clock runs on
        }

        if (step == QLatin1String("highlight")) {
            const QPointF at = onScreen(bars, 0.4f, 0.13f);
            view->makeCurrent();
            scene->press(static_cast<float>(at.x()), static_cast<float>(at.y()));
            QVERIFY(bars->highlighted >= 0);
            pictures[mode] = frameWhere([&] { return !bars->needsRedraw; });
        } else if (step == QLatin1String("drag")) {
            scene->navigateBegin();
            const QPointF at = onScreen(bars, 0.5f, 0.5f);
            view->makeCurrent();
            scene->navigatePress(static_cast<float>(at.x()), static_cast<float>(at.y()), 0);
            for (int i = 1; i <= 6; ++i) {
                scene->navigateDrag(static_cast<float>(at.x() - 9 * i),
                                    static_cast<float>(at.y() + 4 * i));
                frameWhere([] { return true; });
            }
            scene->release();
            scene->navigateEnd();
            pictures[mode] = frameWhere([&] { return !bars->needsRedraw; });
        } else {
            const bool first = step == QLatin1String("flightFirst");
            view->animateToFlat(PlaneKind::Bar, 0);
            pictures[mode] =
                frameWhere([&] { return first || bars->displayMode == DisplayMode::Flat; });
            QVERIFY(first || bars->displayMode == DisplayMode::Flat);
        }
        QVERIFY(!pictures[mode].isNull());
        view->setContinuous(false);
        if (bars->displayMode != DisplayMode::Spatial) {
            QVERIFY(TestSupport::settle(view, 20000));
            view->animateToSpatial(PlaneKind::Bar, 0);
            QVERIFY(TestSupport::settle(view, 20000));
        }
    }
    QCOMPARE(pictures[0].size(), pictures[1].size());
    QVERIFY2(pictures[0] == pictures[1], qPrintable(step));
}

PLEXIMA_TEST_MAIN(OnDemandTest)
#include "tst_ondemand.moc"
