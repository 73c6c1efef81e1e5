#include "TestSupport.h"

#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QOpenGLContext>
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

private:
    GLWidget* view = nullptr;
};

void GlViewTest::initTestCase()
{
    view = TestSupport::makeView();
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
    QTest::qWait(300);
    QCOMPARE(view->frameCount, before);
    view->requestFrame();
    QVERIFY(QTest::qWaitFor([&] { return view->frameCount > before; }, 5000));
    QVERIFY(view->lastFrameTime > 0.0f);
    QVERIFY(view->lastFrameTime < 0.25f);
}

void GlViewTest::controlKeyLines()
{
    const QByteArray said = TestSupport::captureStdout([&] {
        QTest::keyPress(view, Qt::Key_Control);
        QVERIFY(view->navigating);
        // A held key repeats its press; that is one navigate session, not several.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, QString(), true);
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

PLEXIMA_TEST_MAIN(GlViewTest)
#include "tst_glview.moc"
