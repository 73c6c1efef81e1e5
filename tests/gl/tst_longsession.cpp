// A long session: a thousand planes of every kind added and removed, flown flat and back, with
// their fonts, map pictures and links. Nothing a removed plane owned may stay alive, and the
// process may not grow.
#include "common/OpenGL.h"

#include "TestSupport.h"

#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "planes/planePie.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QFile>
#include <QtTest>
#include <set>

namespace {

int column(GLWidget* view, const char* name)
{
    const std::vector<QString> names = view->columnNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == QLatin1String(name))
            return int(i);
    }
    return -1;
}

} // namespace

class LongSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void thousandPlanes();

private:
    void frame(float dt = 0.016f)
    {
        view->makeCurrent();
        view->scene->renderFrame(dt);
    }
    // Adds planes kind by kind until `count` were added, keeping at most a few alive.
    void session(int count);

    GLWidget* view = nullptr;
    std::vector<GLuint> textures;
    std::vector<GLuint> framebuffers;
    std::set<GLuint> fontLists;
};

void LongSessionTest::initTestCase()
{
    view = TestSupport::makeView();
    if (!view)
        QSKIP("no OpenGL context on this machine");
    const QString sample = QFINDTESTDATA("../examples/usa-states.txt");
    QVERIFY(!sample.isEmpty());
    QVERIFY(view->loadData(sample));
    QVERIFY(QFile::exists(QStringLiteral("map/usa.tga")));
}

void LongSessionTest::cleanupTestCase()
{
    delete view;
}

void LongSessionTest::session(int count)
{
    PlaneScene* scene = view->scene;
    const std::vector<int> mapColumns{0, 2, 3};
    const std::vector<int> barColumns{0, column(view, "population")};
    const std::vector<int> pieColumns{column(view, "income"), column(view, "murder"),
                                      column(view, "frost")};
    for (int i = 0; i < count; ++i) {
        const int kind = i % 3 + 1;
        PlaneRequest request;
        request.kind = kind;
        request.columns = kind == PlaneKind::Map   ? mapColumns
                          : kind == PlaneKind::Bar ? barColumns
                                                   : pieColumns;
        request.posX = -4 + i % 5 * 2;
        request.posY = 3 - i % 4;
        request.posZ = -8 - i % 6;
        request.rotY = 10 * (i % 7) - 30;
        view->addPlane(request);

        planeBase* added =
            scene->plane(kind, int(kind == PlaneKind::Map   ? scene->mapPlanes.size()
                                   : kind == PlaneKind::Bar ? scene->barPlanes.size()
                                                            : scene->piePlanes.size()) -
                                   1);
        QVERIFY(added);
        textures.push_back(added->texture);
        framebuffers.push_back(added->framebuffer);
        for (const PlaneIcon& icon : added->icons)
            textures.push_back(icon.texture);
        if (auto* map = dynamic_cast<planeMap*>(added)) {
            textures.push_back(map->mapTexture);
            textures.insert(textures.end(), map->pictureTextures.begin(),
                            map->pictureTextures.end());
        } else if (auto* bar = dynamic_cast<planeBar*>(added)) {
            fontLists.insert(bar->font.listBase);
        } else if (auto* pie = dynamic_cast<planePie*>(added)) {
            fontLists.insert(pie->font.listBase);
        }

        if (i % 5 == 0)
            frame();
        if (i % 60 == 30) {
            // A click on the middle of the view, then a flight to the flat view and back.
            scene->press(float(view->viewWidth) / 2, float(view->viewHeight) / 2);
            view->animateToFlat(kind, 0);
            frame(0.25f);
            frame(0.25f);
            view->animateToSpatial(kind, 0);
            frame(0.25f);
            frame(0.25f);
        }
        for (int k = 1; k <= 3; ++k) {
            const size_t alive = k == 1   ? scene->mapPlanes.size()
                                 : k == 2 ? scene->barPlanes.size()
                                          : scene->piePlanes.size();
            if (alive > 2)
                view->removePlane(k, 0);
        }
    }
    while (scene->planeCount() > 0) {
        const DrawOrderEntry last = scene->drawOrder.back();
        view->removePlane(last.kind, last.index);
    }
    frame();
}

void LongSessionTest::thousandPlanes()
{
    // A first round warms the driver's and the allocator's caches up.
    session(30);
    const long before = TestSupport::residentKilobytes();
    session(1000);
    const long after = TestSupport::residentKilobytes();

    view->makeCurrent();
    QVERIFY(view->scene->drawOrder.empty());
    QVERIFY(view->scene->linkRecords.empty());
    int alive = 0;
    for (GLuint t : textures)
        alive += t != 0 && glIsTexture(t) ? 1 : 0;
    QCOMPARE(alive, 0);
    for (GLuint f : framebuffers)
        QVERIFY(!glIsFramebuffer(f));
    // Every chart shares one block of glyph lists per context, and it stays valid.
    QCOMPARE(fontLists.size(), size_t(1));
    QVERIFY(glIsList(*fontLists.begin() + 'A'));
    qInfo("resident memory grew by %ld kB over 1000 planes", after - before);
#if !defined(__SANITIZE_ADDRESS__)
    // A map plane alone holds 4 MB of render target and 3 MB of map picture; a leak of one
    // plane in a hundred would pass this bound.
    QVERIFY2(after - before < 64 * 1024, qPrintable(QString::number(after - before)));
#endif
}

PLEXIMA_TEST_MAIN(LongSessionTest)
#include "tst_longsession.moc"
