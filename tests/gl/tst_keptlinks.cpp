// The links of a still scene kept as a picture: a frame that only changes what lies over the
// links (handles, an expose) copies them, and gives the very pixels of a frame that draws every
// curve; any change the links depend on draws them again.
#include "common/OpenGL.h"

#include "SceneSupport.h"
#include "TestSupport.h"
#include "ViewProjection.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "planes/planeBar.h"
#include "planes/planePie.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QFile>
#include <QtTest>
#include <functional>

class KeptLinksTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void overlayFrame_data();
    void overlayFrame();
    void changeDrawsLinksAgain_data();
    void changeDrawsLinksAgain();
    void movementEndsWithEveryLink_data();
    void movementEndsWithEveryLink();

private:
    // A map and a bar chart side by side, linked, and a pie far behind the links between them,
    // so the links hide part of it through their depth.
    void buildScene();
    // A pie of two columns, in fixed colours (a new pie's colours change with the second).
    void addPie(std::vector<int> columns, int x, int y, int z);
    void prepare(const QString& steps);
    void change(const QString& what);
    // The first frame shown after `action`, as read from the view's framebuffer. `reused` tells
    // whether the links of every frame drawn up to it came from the kept picture (Qt may draw
    // more than one, a resize does).
    QImage frameAfter(const std::function<void()>& action, bool* reused);
    // The same scene drawn with every link.
    QImage fullFrame();
    void hover(const planeBase* plane, float u, float v);
    // Resizes the view's window and waits until the view has its new size: the window system
    // answers a resize in its own time.
    void sizeView(int width, int height);

    GLWidget* view = nullptr;
    QString samplePath;
    QString otherPath;
    double fakeNow = 100.0;
};

void KeptLinksTest::initTestCase()
{
    view = TestSupport::makeView();
    if (!view)
        QSKIP("no OpenGL context on this machine");
    view->timer.source = [this] { return fakeNow += 0.02; };
    samplePath = QFINDTESTDATA("../examples/usa-states.txt");
    QFile sample(samplePath);
    QVERIFY(sample.open(QIODevice::ReadOnly));
    // The same columns and as many rows, last first: the same planes link other items.
    const QList<QByteArray> lines = sample.readAll().trimmed().split('\n');
    QByteArray other = lines[0] + '\n' + lines[1] + '\n';
    for (qsizetype i = lines.size() - 1; i >= 2; --i)
        other += lines[i] + '\n';
    otherPath = TestSupport::writeTempFile(QStringLiteral("other.txt"), other);
    QVERIFY(view->loadData(samplePath));
}

void KeptLinksTest::cleanupTestCase()
{
    delete view;
}

namespace {

QString differences(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    int count = 0;
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++count;
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return QStringLiteral("%1 pixels differ within %2,%3 %4x%5")
        .arg(count)
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height());
}

} // namespace

void KeptLinksTest::addPie(std::vector<int> columns, int x, int y, int z)
{
    PlaneScene* scene = view->scene;
    scene->addPlane(PlaneKind::Pie, view->table, std::move(columns), x, y, z, 0, 0);
    planePie* pie = scene->piePlanes.back();
    pie->colours = {QColor(200, 60, 60), QColor(60, 60, 200)};
    pie->needsRedraw = true;
}

void KeptLinksTest::buildScene()
{
    QVERIFY(TestSupport::settle(view));
    view->makeCurrent();
    PlaneScene* scene = view->scene;
    scene->navigateEnd();
    SceneSupport::removeEveryPlane(scene);
    scene->addPlane(PlaneKind::Map, view->table, {0, 2, 3}, -3, 2, -9, 0, 20);
    scene->addPlane(PlaneKind::Bar, view->table, {0, 4}, 3, 2, -7, 0, -10);
    addPie({4, 5}, 2, 3, -16);
    QVERIFY(TestSupport::settle(view));
}

QImage KeptLinksTest::frameAfter(const std::function<void()>& action, bool* reused)
{
    const std::uint64_t reusesBefore = view->scene->keptLinks.reuses;
    const quint64 framesBefore = view->frameCount;
    QImage picture;
    const auto connection = connect(view, &QOpenGLWidget::frameSwapped, this, [&] {
        // a swap can show the last frame again without drawing one
        if (!picture.isNull() || view->frameCount == framesBefore)
            return;
        *reused = view->scene->keptLinks.reuses - reusesBefore == view->frameCount - framesBefore;
        picture = SceneSupport::viewPicture(view);
    });
    view->makeCurrent();
    action();
    view->requestFrame();
    if (!QTest::qWaitFor([&] { return !picture.isNull(); }, 20000))
        qWarning("no frame came");
    disconnect(connection);
    TestSupport::settle(view, 20000);
    return picture;
}

void KeptLinksTest::sizeView(int width, int height)
{
    view->resize(width, height);
    QTRY_VERIFY_WITH_TIMEOUT(view->viewWidth == width && view->viewHeight == height, 10000);
}

QImage KeptLinksTest::fullFrame()
{
    view->scene->keepLinks = false;
    bool reused = true;
    const QImage picture = frameAfter([] {}, &reused);
    view->scene->keepLinks = true;
    return picture;
}

void KeptLinksTest::hover(const planeBase* plane, float u, float v)
{
    const QPointF at = ViewProjection::onScreen(view, plane, u, v);
    view->makeCurrent();
    view->scene->navigateDrag(static_cast<float>(at.x()), static_cast<float>(at.y()));
}

// Steps taken before the frame looked at, one letter each: n navigate (handles shown),
// c the cursor on the bar chart's centre (its move handle lit), o the cursor off every plane,
// x navigating ended (handles hidden), f the bar chart flown flat.
void KeptLinksTest::prepare(const QString& steps)
{
    PlaneScene* scene = view->scene;
    planeBar* bars = scene->barPlanes.front();
    for (QChar step : steps) {
        view->makeCurrent();
        if (step == QLatin1Char('n'))
            scene->navigateBegin();
        else if (step == QLatin1Char('c'))
            hover(bars, 0.5f, 0.5f);
        else if (step == QLatin1Char('o'))
            scene->navigateDrag(2.0f, 2.0f);
        else if (step == QLatin1Char('x'))
            scene->navigateEnd();
        else if (step == QLatin1Char('f'))
            scene->animateToFlat(PlaneKind::Bar, 0);
        QVERIFY(TestSupport::settle(view, 20000));
    }
}

void KeptLinksTest::overlayFrame_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("frame");
    QTest::newRow("handles shown") << QString() << QStringLiteral("n");
    QTest::newRow("a handle lights up") << QStringLiteral("n") << QStringLiteral("c");
    QTest::newRow("the handle goes back") << QStringLiteral("nc") << QStringLiteral("o");
    QTest::newRow("handles hidden") << QStringLiteral("n") << QStringLiteral("x");
    QTest::newRow("an expose") << QString() << QString();
    QTest::newRow("a handle lights up on a flat plane")
        << QStringLiteral("fn") << QStringLiteral("c");
}

void KeptLinksTest::overlayFrame()
{
    QFETCH(QString, before);
    QFETCH(QString, frame);
    QImage pictures[2];
    for (int mode = 0; mode < 2; ++mode) {
        const bool keep = mode == 1;
        view->scene->keepLinks = keep;
        buildScene();
        prepare(before);
        bool reused = false;
        pictures[mode] = frameAfter([&] { prepare(frame); }, &reused);
        QVERIFY(!pictures[mode].isNull());
        QCOMPARE(reused, keep);
        QVERIFY(view->scene->linksDrawn > 0);
        if (view->scene->barPlanes.front()->displayMode != DisplayMode::Spatial) {
            view->animateToSpatial(PlaneKind::Bar, 0);
            QVERIFY(TestSupport::settle(view, 20000));
        }
    }
    view->scene->keepLinks = true;
    QCOMPARE(pictures[0].size(), pictures[1].size());
    QVERIFY2(pictures[0] == pictures[1], qPrintable(differences(pictures[0], pictures[1])));
}

// One change the links depend on.
void KeptLinksTest::change(const QString& what)
{
    PlaneScene* scene = view->scene;
    planeBar* bars = scene->barPlanes.front();
    view->makeCurrent();
    if (what == QLatin1String("pose")) {
        PlanePose pose = bars->pose();
        pose.x += 0.3f;
        bars->setPose(pose);
    } else if (what == QLatin1String("least move")) {
        PlanePose pose = bars->pose();
        pose.rotY = std::nextafter(pose.rotY, 90.0f);
        bars->setPose(pose);
    } else if (what == QLatin1String("highlight")) {
        const QPointF at = ViewProjection::onScreen(view, bars, 0.4f, 0.13f);
        view->makeCurrent();
        scene->press(static_cast<float>(at.x()), static_cast<float>(at.y()));
        QVERIFY(bars->highlighted >= 0);
    } else if (what == QLatin1String("handle pressed")) {
        scene->navigateBegin();
        const QPointF at = ViewProjection::onScreen(view, bars, 0.5f, 0.5f);
        view->makeCurrent();
        scene->navigatePress(static_cast<float>(at.x()), static_cast<float>(at.y()), 0);
        QVERIFY(bars->dragMode != DragMode::None);
    } else if (what == QLatin1String("plane added")) {
        addPie({5, 6}, -1, -1, -8);
    } else if (what == QLatin1String("plane removed")) {
        scene->removePlane(PlaneKind::Map, 0);
    } else if (what == QLatin1String("resize")) {
        // the same shape, so the same projection, in fewer pixels
        sizeView(800, 600);
    } else if (what == QLatin1String("load")) {
        // as the window does: a new table, every plane removed, then the same planes again, at
        // the same places, perhaps at the very same addresses
        QVERIFY(view->loadData(otherPath));
        SceneSupport::removeEveryPlane(scene);
        scene->addPlane(PlaneKind::Map, view->table, {0, 2, 3}, -3, 2, -9, 0, 20);
        scene->addPlane(PlaneKind::Bar, view->table, {0, 4}, 3, 2, -7, 0, -10);
        addPie({4, 5}, 2, 3, -16);
    }
}

void KeptLinksTest::changeDrawsLinksAgain_data()
{
    QTest::addColumn<QString>("what");
    for (const char* what : {"pose", "least move", "highlight", "handle pressed", "plane added",
                             "plane removed", "resize", "load"})
        QTest::newRow(what) << QString::fromLatin1(what);
}

void KeptLinksTest::changeDrawsLinksAgain()
{
    QFETCH(QString, what);
    QImage pictures[2];
    bool reused[2] = {true, true};
    for (int mode = 0; mode < 2; ++mode) {
        const bool keep = mode == 1;
        QVERIFY(view->loadData(samplePath));
        sizeView(1024, 768);
        view->scene->keepLinks = keep;
        buildScene();
        // a frame with nothing changed: the links are kept from here on
        bool still = false;
        frameAfter([] {}, &still);
        QCOMPARE(still, keep);
        pictures[mode] = frameAfter([&] { change(what); }, &reused[mode]);
        QVERIFY(!pictures[mode].isNull());
    }
    QVERIFY2(!reused[1], "a change was drawn from the links kept before it");

    // what the change drew is kept in turn, unless a plane is held
    bool again = false;
    const QImage next = frameAfter([] {}, &again);
    QCOMPARE(again, what != QLatin1String("handle pressed"));
    const QImage full = fullFrame();
    QVERIFY2(next == full, qPrintable(differences(next, full)));
    view->makeCurrent();
    view->scene->release();
    view->scene->navigateEnd();
    sizeView(1024, 768);
    QVERIFY(TestSupport::settle(view));

    QCOMPARE(pictures[0].size(), pictures[1].size());
    QVERIFY2(pictures[0] == pictures[1], qPrintable(differences(pictures[0], pictures[1])));
}

void KeptLinksTest::movementEndsWithEveryLink_data()
{
    QTest::addColumn<QString>("movement");
    for (const char* movement : {"flight to 2D", "flight back", "zoom icon", "drag", "depth drag",
                                 "turn about y", "turn about x"})
        QTest::newRow(movement) << QString::fromLatin1(movement);
}

// After any movement the scene comes to rest on its own, drawing every link in its last frame:
// the picture it leaves is that of a frame drawn in full. The sample has more rows than the
// budget here, so a moving frame draws fewer links.
void KeptLinksTest::movementEndsWithEveryLink()
{
    QFETCH(QString, movement);
    QVERIFY(view->loadData(samplePath));
    sizeView(1024, 768);
    buildScene();
    PlaneScene* scene = view->scene;
    scene->movingLinkBudget = 5;
    planeBar* bars = scene->barPlanes.front();
    const auto waitForRest = [&] {
        return QTest::qWaitFor([&] { return view->settled() && !scene->planeMoving(); }, 20000);
    };
    const auto at = [&](float u, float v) {
        return ViewProjection::onScreen(view, bars, u, v).toPoint();
    };
    // A press on a handle with Control held, a few steps of the mouse, and both let go, as the
    // user does it; each step is drawn before the next.
    const auto dragHandle = [&](float u, float v, Qt::MouseButton button) {
        const QPoint from = at(u, v);
        QTest::keyPress(view, Qt::Key_Control);
        QTest::mousePress(view, button, Qt::ControlModifier, from);
        QVERIFY(bars->dragMode != DragMode::None);
        for (int step = 1; step <= 4; ++step) {
            const quint64 frames = view->frameCount;
            QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(6 * step, 5 * step)),
                             view->mapToGlobal(QPointF(from + QPoint(6 * step, 5 * step))),
                             Qt::NoButton, button, Qt::ControlModifier);
            QApplication::sendEvent(view, &move);
            QVERIFY(QTest::qWaitFor([&] { return view->frameCount > frames; }, 20000));
            QVERIFY(scene->linksDrawn > 0 && scene->linksDrawn < 50);
        }
        QTest::mouseRelease(view, button, Qt::ControlModifier, from + QPoint(24, 20));
        QTest::keyRelease(view, Qt::Key_Control);
    };

    if (movement == QLatin1String("flight back")) {
        view->animateToFlat(PlaneKind::Bar, 0);
        QVERIFY(waitForRest());
        view->animateToSpatial(PlaneKind::Bar, 0);
    } else if (movement == QLatin1String("flight to 2D")) {
        view->animateToFlat(PlaneKind::Bar, 0);
    } else if (movement == QLatin1String("zoom icon")) {
        QTest::keyPress(view, Qt::Key_Control);
        QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, at(0.9f, 0.95f));
        QVERIFY(bars->goingTo2D);
        QTest::keyRelease(view, Qt::Key_Control);
    } else if (movement == QLatin1String("drag")) {
        dragHandle(0.5f, 0.5f, Qt::LeftButton);
    } else if (movement == QLatin1String("depth drag")) {
        dragHandle(0.5f, 0.5f, Qt::MiddleButton);
    } else if (movement == QLatin1String("turn about y")) {
        dragHandle(0.01f, 0.5f, Qt::LeftButton);
    } else if (movement == QLatin1String("turn about x")) {
        dragHandle(0.5f, 0.015f, Qt::LeftButton);
    }
    if (QTest::currentTestFailed())
        return;
    QVERIFY(waitForRest());
    const QImage rest = SceneSupport::viewPicture(view);
    const int restLinks = scene->linksDrawn;

    scene->movingLinkBudget = 1000;
    const QImage full = fullFrame();
    QCOMPARE(restLinks, scene->linksDrawn);
    QVERIFY2(rest == full, qPrintable(differences(rest, full)));

    if (bars->displayMode != DisplayMode::Spatial) {
        view->animateToSpatial(PlaneKind::Bar, 0);
        QVERIFY(TestSupport::settle(view, 20000));
    }
}

PLEXIMA_TEST_MAIN(KeptLinksTest)
#include "tst_keptlinks.moc"
