#include "common/OpenGL.h"

#include "SceneSupport.h"
#include "TestPlane.h"
#include "TestSupport.h"

#include "planes/planeMap.h"
#include "planes/planePie.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <map>
#include <memory>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(DrawOrderEntry)

namespace {

std::vector<float> depths(const PlaneScene& scene)
{
    std::vector<float> result;
    for (const DrawOrderEntry& entry : scene.drawOrder)
        result.push_back(scene.plane(entry)->centerDepth());
    return result;
}

} // namespace

class SceneTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void insertion_data();
    void insertion();
    void removalReindexes();
    void removalReindexesAcrossKinds_data();
    void removalReindexesAcrossKinds();
    void sortConverges();
    void stillSceneDrawsOnce();
    void flightIsDeferredAndReported();
    void flightWithinOneFrameIsReported();
    void movingStateFollowsThePlane();
    void depthBufferHoldsPlanes();
    void removalsInOneFrameAreAllReported();
    void neighboursDeletedTogether();
    void noResourcesOutliveTheirPlanes();
    void iconsKeepThePictureOpaque();
    void iconsUploadWhatTheReaderStored();
    void cleanupTestCase();

private:
    void frame(float dt = 0.016f)
    {
        view->makeCurrent();
        view->scene->renderFrame(dt);
    }
    void clearScene()
    {
        view->makeCurrent();
        PlaneScene* s = view->scene;
        SceneSupport::removeEveryPlane(s);
        s->pendingRemovals.clear();
        s->sceneState = DisplayMode::Spatial;
        s->targetMode = 0;
        s->visibilityChanged = false;
    }

    GLWidget* view = nullptr;
};

void SceneTest::initTestCase()
{
    view = TestSupport::makeView();
    if (!view)
        QSKIP("no OpenGL context on this machine");
}

void SceneTest::cleanup()
{
    clearScene();
}

void SceneTest::cleanupTestCase()
{
    delete view;
}

void SceneTest::insertion_data()
{
    QTest::addColumn<std::vector<float>>("zs");
    QTest::addColumn<std::vector<int>>("expectedOrder");
    QTest::newRow("first plane") << std::vector<float>{-10} << std::vector<int>{0};
    QTest::newRow("nearer goes last") << std::vector<float>{-10, -5} << std::vector<int>{0, 1};
    QTest::newRow("farther goes first") << std::vector<float>{-10, -20} << std::vector<int>{1, 0};
    QTest::newRow("equal depth goes after")
        << std::vector<float>{-10, -10} << std::vector<int>{0, 1};
    QTest::newRow("between") << std::vector<float>{-20, -5, -10} << std::vector<int>{0, 2, 1};
}

void SceneTest::insertion()
{
    QFETCH(std::vector<float>, zs);
    QFETCH(std::vector<int>, expectedOrder);
    for (float z : zs)
        TestPlanes::add(view->scene, 0, 0, z);
    std::vector<int> order;
    for (const DrawOrderEntry& entry : view->scene->drawOrder) {
        QCOMPARE(entry.kind, int(PlaneKind::Bar));
        order.push_back(entry.index);
    }
    QCOMPARE(order, expectedOrder);
}

void SceneTest::removalReindexes()
{
    PlaneScene* s = view->scene;
    TestPlanes::add(s, 0, 0, -10);
    TestPlanes::add(s, 0, 0, -20);
    TestPlanes::add(s, 0, 0, -15);
    // Draw order by depth: 1 (-20), 2 (-15), 0 (-10).
    s->removePlane(PlaneKind::Bar, 1);
    QCOMPARE(s->drawOrder.size(), size_t(2));
    QCOMPARE(s->drawOrder[0], (DrawOrderEntry{1, PlaneKind::Bar}));
    QCOMPARE(s->drawOrder[1], (DrawOrderEntry{0, PlaneKind::Bar}));
    QCOMPARE(s->barPlanes[1]->posZ, -15.0f);
    QCOMPARE(s->linkRecords.size(), size_t(2));
    s->removePlane(PlaneKind::Bar, 0);
    s->removePlane(PlaneKind::Bar, 0);
    QVERIFY(s->drawOrder.empty());
}

void SceneTest::removalReindexesAcrossKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<std::vector<DrawOrderEntry>>("order");
    QTest::addColumn<QStringList>("planes");

    using Entries = std::vector<DrawOrderEntry>;
    constexpr int map = PlaneKind::Map;
    constexpr int bar = PlaneKind::Bar;
    constexpr int pie = PlaneKind::Pie;
    // From back to front: map 0, bar 0, pie 0, map 1, bar 1.
    QTest::newRow("first map") << map << 0 << Entries{{0, bar}, {0, pie}, {0, map}, {1, bar}}
                               << QStringList{u"bar0"_s, u"pie0"_s, u"map1"_s, u"bar1"_s};
    QTest::newRow("last map") << map << 1 << Entries{{0, map}, {0, bar}, {0, pie}, {1, bar}}
                              << QStringList{u"map0"_s, u"bar0"_s, u"pie0"_s, u"bar1"_s};
    QTest::newRow("first bar") << bar << 0 << Entries{{0, map}, {0, pie}, {1, map}, {0, bar}}
                               << QStringList{u"map0"_s, u"pie0"_s, u"map1"_s, u"bar1"_s};
    QTest::newRow("only pie") << pie << 0 << Entries{{0, map}, {0, bar}, {1, map}, {1, bar}}
                              << QStringList{u"map0"_s, u"bar0"_s, u"map1"_s, u"bar1"_s};
}

void SceneTest::removalReindexesAcrossKinds()
{
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(std::vector<DrawOrderEntry>, order);
    QFETCH(QStringList, planes);

    PlaneScene* s = view->scene;
    view->makeCurrent();
    std::map<const planeBase*, QString> names;
    const auto adopt = [&](planeBase* p, int k, int z, const QString& name) {
        s->adoptPlane(p, k, nullptr, {}, 0, 0, z, 0, 0);
        names[p] = name;
    };
    TestSupport::captureStdout([&] {
        adopt(new planeMap, PlaneKind::Map, -20, u"map0"_s);
        adopt(new TestPlane, PlaneKind::Bar, -15, u"bar0"_s);
        adopt(new planePie, PlaneKind::Pie, -12, u"pie0"_s);
        adopt(new planeMap, PlaneKind::Map, -10, u"map1"_s);
        adopt(new TestPlane, PlaneKind::Bar, -8, u"bar1"_s);
    });
    QCOMPARE(s->drawOrder.size(), size_t(5));
    const planeBase* doomed = s->plane(kind, index);
    names.erase(doomed);

    s->removePlane(kind, index);
    // Only the later planes of the removed kind move down; the entries of other kinds keep
    // their indices, and every entry still names the plane it named.
    QCOMPARE(s->drawOrder, order);
    QStringList drawn;
    for (const DrawOrderEntry& entry : s->drawOrder)
        drawn << names[s->plane(entry)];
    QCOMPARE(drawn, planes);
    QCOMPARE(s->linkRecords.size(), size_t(4));
    for (const LinkRecord& record : s->linkRecords)
        QVERIFY(record.plane != doomed);
}

void SceneTest::sortConverges()
{
    PlaneScene* s = view->scene;
    TestPlanes::add(s, 0, 0, -5);
    TestPlanes::add(s, 0, 0, -10);
    TestPlanes::add(s, 0, 0, -7);
    // Put them out of order as a drag would leave them.
    s->drawOrder = {{0, PlaneKind::Bar}, {1, PlaneKind::Bar}, {2, PlaneKind::Bar}};
    s->sortDrawOrderStep();
    QCOMPARE(depths(*s), (std::vector<float>{-10, -5, -7}));
    s->sortDrawOrderStep();
    QCOMPARE(depths(*s), (std::vector<float>{-10, -7, -5}));
    s->sortDrawOrderStep();
    QCOMPARE(depths(*s), (std::vector<float>{-10, -7, -5}));
}

void SceneTest::stillSceneDrawsOnce()
{
    TestPlane* a = TestPlanes::add(view->scene, 0, 0, -10);
    TestPlane* b = TestPlanes::add(view->scene, 2, 1, -8);
    for (int i = 0; i < 5; ++i)
        frame();
    QCOMPARE(a->contentDraws, 1);
    QCOMPARE(b->contentDraws, 1);
    // An icon set to its own state changes nothing; a real change redraws once.
    a->icons[3].setState(a->icons[3].state);
    frame();
    QCOMPARE(a->contentDraws, 1);
    a->icons[3].setState(IconState::Shown);
    frame();
    frame();
    QCOMPARE(a->contentDraws, 2);
    QCOMPARE(b->contentDraws, 1);
}

void SceneTest::flightIsDeferredAndReported()
{
    PlaneScene* s = view->scene;
    TestPlane* far = TestPlanes::add(s, 0, 0, -20);
    TestPlane* near = TestPlanes::add(s, 0, 0, -5);
    frame();
    // Before the flight the far plane is drawn first, like every plane with the depth test on.
    QVERIFY(far->drawnAt < near->drawnAt);
    QVERIFY(far->depthTestAtDraw);

    s->animateToFlat(PlaneKind::Bar, 0);
    QCOMPARE(far->displayMode, int(DisplayMode::Animating));
    frame(0.02f);
    // The frame in which the flight starts records it and draws the plane twice.
    QCOMPARE(s->sceneState, int(DisplayMode::Animating));
    QCOMPARE(s->targetMode, int(DisplayMode::Flat));
    QCOMPARE(s->animatingKind, int(PlaneKind::Bar));
    QCOMPARE(s->animatingIndex, 0);
    QVERIFY(s->visibilityChanged);
    // Two steps of 0.02 s: a tenth of the way each, from -20 toward the flat depth, which
    // fits the whole plane into this view.
    const float flatZ = far->pose2D.z;
    QVERIFY(flatZ < -2.6f && flatZ > -3.5f);
    const float expected = -20.0f + 0.1f * (flatZ + 20.0f);
    QVERIFY(qAbs(far->posZ - (expected + 0.1f * (flatZ - expected))) < 1e-3f);

    // On its way it is held back and drawn after every other plane, with the depth test off,
    // although it is still farther than the near plane.
    const auto drawBoth = [&] {
        far->needsRedraw = near->needsRedraw = true;
        frame(0.02f);
    };
    drawBoth();
    QCOMPARE(far->displayMode, int(DisplayMode::Animating));
    QVERIFY(far->posZ < near->posZ);
    QVERIFY2(far->drawnAt > near->drawnAt,
             qPrintable(QStringLiteral("%1 %2").arg(far->drawnAt).arg(near->drawnAt)));
    QVERIFY(!far->depthTestAtDraw);
    QVERIFY(near->depthTestAtDraw);

    for (int i = 0; i < 200 && far->displayMode == DisplayMode::Animating; ++i)
        frame(0.05f);
    QCOMPARE(far->displayMode, int(DisplayMode::Flat));
    frame();
    QCOMPARE(s->sceneState, int(DisplayMode::Flat));
    // Flown to the front, it is drawn last.
    QCOMPARE(s->drawOrder.back(), (DrawOrderEntry{0, PlaneKind::Bar}));
    QCOMPARE(near->displayMode, int(DisplayMode::Spatial));
    // Flat, the same: last, over everything.
    drawBoth();
    QVERIFY(far->drawnAt > near->drawnAt);
    QVERIFY(!far->depthTestAtDraw);
    QVERIFY(near->depthTestAtDraw);

    s->visibilityChanged = false;
    s->animateToSpatial(PlaneKind::Bar, 0);
    frame(0.25f);
    QVERIFY(s->visibilityChanged);
    QCOMPARE(s->targetMode, int(DisplayMode::Spatial));
    frame();
    QCOMPARE(far->displayMode, int(DisplayMode::Spatial));
    QCOMPARE(s->sceneState, int(DisplayMode::Spatial));
    QCOMPARE(far->pose(), (PlanePose{0, 0, -20, 0, 0}));
    QCOMPARE(far->alpha, 0.7f);
}

void SceneTest::flightWithinOneFrameIsReported()
{
    // A frame of 0.25 s carries a plane all the way in its first step; the panel must still
    // hear that it went flat, and then that it came back.
    PlaneScene* s = view->scene;
    TestPlane* p = TestPlanes::add(s, 0, 0, -12);
    frame();
    s->animateToFlat(PlaneKind::Bar, 0);
    frame(0.25f);
    QCOMPARE(p->displayMode, int(DisplayMode::Flat));
    QVERIFY(s->visibilityChanged);
    QCOMPARE(s->targetMode, int(DisplayMode::Flat));
    QCOMPARE(s->sceneState, int(DisplayMode::Flat));

    s->visibilityChanged = false;
    s->animateToSpatial(PlaneKind::Bar, 0);
    frame(0.25f);
    QCOMPARE(p->displayMode, int(DisplayMode::Spatial));
    QVERIFY(s->visibilityChanged);
    QCOMPARE(s->targetMode, int(DisplayMode::Spatial));
    frame();
    QCOMPARE(s->sceneState, int(DisplayMode::Spatial));
}

void SceneTest::movingStateFollowsThePlane()
{
    PlaneScene* s = view->scene;
    TestPlane* a = TestPlanes::add(s, 0, 0, -12);
    TestPlane* b = TestPlanes::add(s, 2, 0, -11);
    frame();

    // b arrived flat in the last frame and is sent back before the scene saw it arrive: the
    // return is a move of its own.
    s->sceneState = DisplayMode::Animating;
    s->targetMode = DisplayMode::Flat;
    s->animatingKind = PlaneKind::Bar;
    s->animatingIndex = 1;
    b->setPose(b->pose2D);
    b->displayMode = DisplayMode::Flat;
    b->pose3D = {2, 0, -11, 0, 0};
    b->animateTo3D();
    frame(0.02f);
    QVERIFY(s->visibilityChanged);
    QCOMPARE(s->targetMode, int(DisplayMode::Spatial));

    // Removing a plane before the moving one keeps the record on the moving one; removing the
    // moving one leaves the scene at rest in space.
    s->removePlane(PlaneKind::Bar, 0);
    QCOMPARE(s->animatingIndex, 0);
    QCOMPARE(s->sceneState, int(DisplayMode::Animating));
    s->removePlane(PlaneKind::Bar, 0);
    QCOMPARE(s->sceneState, int(DisplayMode::Spatial));
    Q_UNUSED(a);
}

void SceneTest::depthBufferHoldsPlanes()
{
    // A plane facing the camera at z = -10, centred on the view's axis.
    TestPlanes::add(view->scene, 2, 1.5f, -10);
    frame();
    const int w = view->viewPixelWidth();
    const int h = view->viewPixelHeight();
    GLfloat centre = 0;
    GLfloat corner = 0;
    glReadPixels(w / 2, h / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &centre);
    glReadPixels(2, 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &corner);
    // Window depth of eye z = -10 with near 1 and far 1000.
    const float n = 1, f = 1000, z = -10;
    const float ndc = ((f + n) / (n - f) * z + 2 * f * n / (n - f)) / -z;
    QVERIFY2(qAbs(centre - (ndc + 1) / 2) < 1e-4f, qPrintable(QString::number(centre)));
    QCOMPARE(corner, 1.0f);
}

void SceneTest::removalsInOneFrameAreAllReported()
{
    PlaneScene* s = view->scene;
    for (int i = 0; i < 4; ++i)
        TestPlanes::add(s, float(i), 0, -10.0f - float(i));
    s->barPlanes[1]->deleteRequested = true;
    s->barPlanes[3]->deleteRequested = true;
    QSignalSpy spy(view, &GLWidget::updateGUI);
    std::vector<std::pair<int, int>> heard;
    auto connection = connect(view, &GLWidget::updateGUI, this,
                              [&] { heard.emplace_back(view->removedKind, view->removedIndex); });
    // Let the view run its own frames: removal in one, notifications at the start of the next.
    QVERIFY(QTest::qWaitFor([&] { return spy.count() == 2; }, 3000));
    disconnect(connection);
    // The second removal happened after the first had moved plane 3 to index 2.
    QCOMPARE(heard, (std::vector<std::pair<int, int>>{{PlaneKind::Bar, 1}, {PlaneKind::Bar, 2}}));
    QCOMPARE(s->barPlanes.size(), size_t(2));
    QCOMPARE(s->drawOrder.size(), size_t(2));
    QCOMPARE(s->linkRecords.size(), size_t(2));
}

void SceneTest::neighboursDeletedTogether()
{
    // The delete icons of planes 1 and 2 pressed before one frame.
    PlaneScene* s = view->scene;
    std::vector<planeBar*> planes;
    for (int i = 0; i < 4; ++i)
        planes.push_back(TestPlanes::add(s, float(i), 0, -10.0f - float(i)));
    planes[1]->deleteRequested = true;
    planes[2]->deleteRequested = true;

    // Removing plane 1 moves plane 2 into its place, behind the point the frame has reached:
    // it goes in the next frame, again as index 1.
    frame();
    QCOMPARE(s->barPlanes, (std::vector<planeBar*>{planes[0], planes[2], planes[3]}));
    frame();
    QCOMPARE(s->barPlanes, (std::vector<planeBar*>{planes[0], planes[3]}));
    QCOMPARE(s->pendingRemovals,
             (std::deque<DrawOrderEntry>{{1, PlaneKind::Bar}, {1, PlaneKind::Bar}}));
    QCOMPARE(s->drawOrder, (std::vector<DrawOrderEntry>{{1, PlaneKind::Bar}, {0, PlaneKind::Bar}}));
    QCOMPARE(s->linkRecords.size(), size_t(2));
    frame();
    QCOMPARE(s->pendingRemovals.size(), size_t(2));
}

void SceneTest::noResourcesOutliveTheirPlanes()
{
    PlaneScene* s = view->scene;
    std::vector<GLuint> textures;
    std::vector<GLuint> framebuffers;
    // Warm up allocators so that the memory figure shows growth, not first use.
    for (int i = 0; i < 20; ++i) {
        TestPlanes::add(s, 0, 0, -10);
        frame();
        s->removePlane(PlaneKind::Bar, 0);
    }
    const long before = TestSupport::residentKilobytes();
    for (int i = 0; i < 500; ++i) {
        TestPlane* p = TestPlanes::add(s, float(i % 7), 0, -10.0f - float(i % 5));
        textures.push_back(p->texture);
        for (const PlaneIcon& icon : p->icons)
            textures.push_back(icon.texture);
        framebuffers.push_back(p->framebuffer);
        if (i % 10 == 0)
            frame();
        if (s->barPlanes.size() > 3)
            s->removePlane(PlaneKind::Bar, 0);
    }
    while (!s->barPlanes.empty())
        s->removePlane(PlaneKind::Bar, 0);
    frame();
    const long after = TestSupport::residentKilobytes();
    for (GLuint t : textures)
        QVERIFY(!glIsTexture(t));
    for (GLuint f : framebuffers)
        QVERIFY(!glIsFramebuffer(f));
        // Each plane's render target is 4 MB with its mipmaps, so 500 planes pass 2 GB through the
        // driver; a leak of one in ten would hold 200 MB. The bound leaves room for the driver's
        // and the allocator's own caches. (AddressSanitizer keeps freed memory in
        // quarantine, so there its leak checker speaks instead.)
#if defined(__SANITIZE_ADDRESS__)
    Q_UNUSED(before);
    Q_UNUSED(after);
#else
    QVERIFY2(after - before < 64 * 1024,
             qPrintable(QStringLiteral("grew by %1 kB").arg(after - before)));
#endif
}

void SceneTest::iconsKeepThePictureOpaque()
{
    TestPlane* p = TestPlanes::add(view->scene, 2, 1.5f, -10);
    // The move handle's picture from the build tree, wherever the test was started from.
    const QString drag = QFINDTESTDATA("../nav/drag.tga");
    QVERIFY(!drag.isEmpty());
    glDeleteTextures(1, &p->icons[2].texture);
    p->icons[2].loadImage(&p->needsRedraw, QFile::encodeName(drag).constData(), 384, 256);
    view->scene->navigateBegin();
    frame();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, p->framebuffer);
    // The middle of the move handle, drawn at 0.7 opacity over the chart.
    GLubyte pixel[4] = {0, 0, 0, 0};
    glReadPixels(512, 384, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    QCOMPARE(int(pixel[3]), 255);
    QVERIFY(p->icons[2].width > 0.0f); // the picture was found and drawn
}

void SceneTest::iconsUploadWhatTheReaderStored()
{
    // A grey picture of 24 bits reports 8 bits per pixel but keeps three bytes a pixel; taken
    // for four, the upload would read a third past the buffer (the sanitizer build sees that).
    QByteArray file("\0\0\3\0\0\0\0\0\0\0\0\0\4\0\2\0\x18\0", 18);
    file.append(QByteArray(4 * 2 * 3, '\x7f'));
    const QString path = TestSupport::writeTempFile(QStringLiteral("grey.tga"), file);
    view->makeCurrent();
    PlaneIcon icon;
    bool redraw = false;
    icon.loadImage(&redraw, QFile::encodeName(path).constData(), 0, 0);
    QVERIFY(icon.texture != 0);
    glBindTexture(GL_TEXTURE_2D, icon.texture);
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glBindTexture(GL_TEXTURE_2D, 0);
    QCOMPARE(width, 4);
    QCOMPARE(height, 2);
    QCOMPARE(icon.width, 4.0f / 1024.0f);
}

PLEXIMA_TEST_MAIN(SceneTest)
#include "tst_scene.moc"
