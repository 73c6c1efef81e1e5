#include "common/OpenGL.h"

#include "FixedAnchors.h"
#include "SceneSupport.h"
#include "TestSupport.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "links/LinkCells.h"
#include "planes/planeBar.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QtTest>

#include <memory>
#include <random>

namespace {

DataTable rowsTable(int rows)
{
    DataTable table;
    std::vector<std::vector<DataCell>> records;
    for (int r = 0; r < rows; ++r)
        records.push_back({{0.0f, QStringLiteral("row %1").arg(r), ColumnType::String},
                           {float(r), {}, ColumnType::Float}});
    table.setContent({QStringLiteral("name"), QStringLiteral("a")},
                     {ColumnType::String, ColumnType::Float}, std::move(records));
    return table;
}

// Anchors spread down the right edge of one plane and the left edge of the other, `rows` apart
// from each other, with the rows listed in `together` all at the first one's place.
struct Ends
{
    std::vector<Point3> left;
    std::vector<Point3> right;
};

Ends spreadEnds(int rows, const std::vector<int>& together = {})
{
    Ends ends;
    for (int r = 0; r < rows; ++r) {
        const float v = 0.05f + 0.9f * float(r) / float(rows);
        ends.left.push_back({0.9f, v, 0.0f});
        ends.right.push_back({0.1f, 1.0f - v, 0.0f});
    }
    for (int r : together) {
        ends.left[size_t(r)] = ends.left[size_t(together.front())];
        ends.right[size_t(r)] = ends.right[size_t(together.front())];
    }
    return ends;
}

// Whether a pixel is a link's colour: no blue, red and green together bright.
bool linkColour(const QColor& c)
{
    return c.blue() < 100 && c.red() + c.green() > 150;
}

} // namespace

class MergedLinksTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void smallTableAsEver_data();
    void smallTableAsEver();
    void sharedCellsOneCurve();
    void manyRowsFewCurves();
    void keptPictureKeepsTheCount();

private:
    void addPair(const Ends& ends, int rows);
    QImage frame();
    // Link-coloured pixels in the column of pixels `x`.
    static int linkPixelsInColumn(const QImage& image, int x);

    std::unique_ptr<GLWidget> view;
    PlaneScene* scene = nullptr;
};

void MergedLinksTest::initTestCase()
{
    view.reset(TestSupport::makeView());
    if (!view)
        QSKIP("no OpenGL context on this machine");
    scene = view->scene;
}

void MergedLinksTest::cleanupTestCase()
{
    view.reset();
}

void MergedLinksTest::cleanup()
{
    view->makeCurrent();
    scene->mergedCurveBudget = 4000;
    SceneSupport::removeEveryPlane(scene);
}

void MergedLinksTest::addPair(const Ends& ends, int rows)
{
    view->makeCurrent();
    const auto table = std::make_shared<const DataTable>(rowsTable(rows));
    view->table = table;
    // side by side facing the camera, a gap between them
    scene->adoptPlane(new FixedAnchors<planeBar>(ends.left), PlaneKind::Bar, table, {0, 1}, -1, 1,
                      -12, 0, 0);
    scene->adoptPlane(new FixedAnchors<planeBar>(ends.right), PlaneKind::Bar, table, {0, 1}, 5, 1,
                      -12, 0, 0);
}

QImage MergedLinksTest::frame()
{
    view->makeCurrent();
    scene->keptLinks.forget();
    glBindFramebuffer(GL_FRAMEBUFFER, view->windowFramebuffer());
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene->renderFrame(0.0f);
    return SceneSupport::viewPicture(view.get());
}

int MergedLinksTest::linkPixelsInColumn(const QImage& image, int x)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        count += linkColour(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

void MergedLinksTest::smallTableAsEver_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("one row") << 1;
    QTest::newRow("eight rows") << 8;
    QTest::newRow("fifty rows") << 50;
}

void MergedLinksTest::smallTableAsEver()
{
    // No cell holds two ends: the very picture of every link drawn on its own.
    QFETCH(int, rows);
    addPair(spreadEnds(rows), rows);
    scene->mergedCurveBudget = 0;
    const QImage each = frame();
    QCOMPARE(scene->curvesDrawn, rows);
    scene->mergedCurveBudget = 4000;
    const QImage merged = frame();
    QCOMPARE(scene->linksDrawn, rows);
    QCOMPARE(scene->curvesDrawn, rows);
    QCOMPARE(merged, each);
}

void MergedLinksTest::sharedCellsOneCurve()
{
    // Rows 0 to 5 stand at one place on both planes: one curve carries them, wider than the
    // curve of a row alone.
    const int rows = 10;
    addPair(spreadEnds(rows, {0, 1, 2, 3, 4, 5}), rows);
    scene->mergedCurveBudget = 0;
    const QImage each = frame();
    QCOMPARE(scene->curvesDrawn, rows);
    scene->mergedCurveBudget = 4000;
    const QImage merged = frame();
    QCOMPARE(scene->linksDrawn, rows);
    QCOMPARE(scene->curvesDrawn, 5);

    // The links cross the gap between the planes at its middle column; today the six rows draw
    // one 1.2-pixel curve on top of each other, merged they draw one of LinkCells::lineWidth(6).
    const int middle = view->viewPixelWidth() / 2;
    const int thinPixels = linkPixelsInColumn(each, middle);
    const int widePixels = linkPixelsInColumn(merged, middle);
    QVERIFY2(widePixels >= thinPixels + 2,
             qPrintable(QStringLiteral("%1 -> %2").arg(thinPixels).arg(widePixels)));
    QVERIFY(LinkCells::lineWidth(6) >= 2.5f);
}

void MergedLinksTest::manyRowsFewCurves()
{
    // 50,000 rows between random places: the frame draws at most about the budget of curves,
    // and every row is counted.
    const int rows = 50000;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Ends ends;
    for (int r = 0; r < rows; ++r) {
        ends.left.push_back({unit(random), unit(random), 0.0f});
        ends.right.push_back({unit(random), unit(random), 0.0f});
    }
    addPair(ends, rows);
    scene->mergedCurveBudget = 2000;
    frame();
    QCOMPARE(scene->linksDrawn, rows);
    QVERIFY2(scene->curvesDrawn <= 2000, qPrintable(QString::number(scene->curvesDrawn)));
    QVERIFY(scene->curvesDrawn > 100);
}

void MergedLinksTest::keptPictureKeepsTheCount()
{
    const int rows = 10;
    addPair(spreadEnds(rows, {2, 3, 4}), rows);
    view->makeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, view->windowFramebuffer());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene->renderFrame(0.0f);
    QCOMPARE(scene->curvesDrawn, 8);
    const auto reuses = scene->keptLinks.reuses;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene->renderFrame(0.0f);
    QCOMPARE(scene->keptLinks.reuses, reuses + 1);
    QCOMPARE(scene->curvesDrawn, 8);
    QCOMPARE(scene->linksDrawn, rows);
    // another budget is another picture
    scene->mergedCurveBudget = 0;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene->renderFrame(0.0f);
    QCOMPARE(scene->keptLinks.reuses, reuses + 1);
    QCOMPARE(scene->curvesDrawn, rows);
}

PLEXIMA_TEST_MAIN(MergedLinksTest)
#include "tst_mergedlinks.moc"
