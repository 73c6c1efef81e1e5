#include "TestPlane.h"
#include "TestSupport.h"

#include "common/SceneTypes.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QtTest>

class GlViewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void formatAndHints();
    void idleUntilAsked();
    void controlKeyLines();
    void otherKeysAreSwallowed();
    void oneNumberLinePerFlight();

private:
    GLWidget* view = nullptr;
};

void GlViewTest::initTestCase()
{
    view = TestSupport::makeView();
    // A skip here skips every test, and the cleanup then deletes a null pointer, which does
    // nothing.
    if (!view)
        QSKIP("no OpenGL context on this machine");
}

void GlViewTest::cleanupTestCase()
{
    delete view;
}

void GlViewTest::formatAndHints()
{
    QCOMPARE(view->sizeHint(), QSize(1024, 768));
    QCOMPARE(view->minimumSizeHint(), QSize(1024, 768));
    // Read from the context, since this is the format really obtained, which can differ from the
    // one asked for.
    const QSurfaceFormat format = view->context()->format();
    QVERIFY(format.depthBufferSize() >= 16);
    QVERIFY(format.profile() != QSurfaceFormat::CoreProfile);
    QVERIFY(view->hasMouseTracking());
    QCOMPARE(view->focusPolicy(), Qt::StrongFocus);
    QVERIFY(view->scene != nullptr);
    QCOMPARE(view->scene->view, view);
}

void GlViewTest::idleUntilAsked()
{
    // With nothing changing the view draws nothing; a request draws one frame whose step is
    // measured from the request, not from the frame before the still spell.
    QVERIFY(TestSupport::settle(view));
    const quint64 before = view->frameCount;
    // The wait must exceed the 0.25 s limit below: a step measured from the last frame before it
    // would be at least 0.3 s and fail.
    QTest::qWait(300);
    QCOMPARE(view->frameCount, before);
    view->requestFrame();
    QVERIFY(QTest::qWaitFor([&] { return view->frameCount > before; }, 5000));
    QVERIFY(view->lastFrameTime > 0.0f);
    QVERIFY(view->lastFrameTime < 0.25f);
}

void GlViewTest::controlKeyLines()
{
    // A QVERIFY that fails inside the lambda returns from the lambda alone; the comparison after
    // it still runs.
    const QByteArray said = TestSupport::captureStdout([&] {
        QTest::keyPress(view, Qt::Key_Control);
        QVERIFY(view->navigating);
        // A held key repeats its press; that is one navigate session, not several.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, QString(), true);
        // Built by hand, as the last argument marks it as an auto-repeat, which QTest::keyPress
        // does not send.
        QApplication::sendEvent(view, &repeat);
        QTest::keyRelease(view, Qt::Key_Control);
        QVERIFY(!view->navigating);
    });
    QCOMPARE(said, QByteArray("\nnavigate\nrelease navigate"));
}

void GlViewTest::otherKeysAreSwallowed()
{
    const QByteArray said = TestSupport::captureStdout([&] {
        QTest::keyClick(view, Qt::Key_A);
        QTest::keyClick(view, Qt::Key_Shift);
    });
    QVERIFY(said.isEmpty());
    QVERIFY(!view->navigating);
}

void GlViewTest::oneNumberLinePerFlight()
{
    view->makeCurrent();
    TestPlane* p = TestPlanes::add(view->scene, 2, 1.5f, -10);
    QSignalSpy spy(view, &GLWidget::visibleGUI);
    const auto settled = [&](int mode) {
        return p->displayMode == mode && view->scene->sceneState == mode;
    };

    // Each flight writes, as it starts, which plane flies where, once, whatever the number of
    // frames the flight takes.
    const QByteArray there = TestSupport::captureStdout([&] {
        view->animateToFlat(PlaneKind::Bar, 0);
        QVERIFY(QTest::qWaitFor([&] { return settled(DisplayMode::Flat); }, 5000));
        QTest::qWait(100);
    });
    QCOMPARE(there, QByteArray("bar chart: 1 flies to the flat view\n"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(view->shownMode, int(DisplayMode::Flat));

    const QByteArray back = TestSupport::captureStdout([&] {
        view->animateToSpatial(PlaneKind::Bar, 0);
        QVERIFY(QTest::qWaitFor([&] { return settled(DisplayMode::Spatial); }, 5000));
        QTest::qWait(100);
    });
    QCOMPARE(back, QByteArray("bar chart: 1 flies back to its place in space\n"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(view->shownMode, int(DisplayMode::Spatial));

    view->makeCurrent();
    view->scene->removePlane(PlaneKind::Bar, 0);
}

PLEXIMA_TEST_MAIN(GlViewTest)
#include "tst_glview.moc"
