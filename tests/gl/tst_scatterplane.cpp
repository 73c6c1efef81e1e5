#include "common/OpenGL.h"

#include "PlaneFixture.h"
#include "PlaneReadback.h"
#include "SceneSupport.h"
#include "TestSupport.h"
#include "ViewProjection.h"

#include "PanelFixture.h"
#include "interaction/HoverTips.h"
#include "panel/ColourChooser.h"
#include "panel/ScatterTab.h"
#include "panel/StatusLabel.h"
#include "planes/ColourScale.h"
#include "planes/PlaneKinds.h"
#include "planes/planeBar.h"
#include "view/PlaneRequest.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "planes/ScatterSplat.h"
#include "planes/planeScatter.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

using PlaneReadback::at;
using PlaneReadback::drawn;
using PlaneReadback::near;

namespace {

constexpr float missing = std::numeric_limits<float>::quiet_NaN();
const QColor yellow(255, 255, 0);
const QColor white(255, 255, 255);

// name (text), x, y, size: one row per entry of x, y, size.
DataTable pointTable(const std::vector<std::vector<float>>& rows)
{
    std::vector<std::vector<DataCell>> records;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<DataCell> row{{0.0f, QStringLiteral("P%1").arg(i), ColumnType::String}};
        for (const float v : rows[i])
            row.push_back({v, {}, ColumnType::Float});
        records.push_back(row);
    }
    DataTable table;
    table.setContent({QStringLiteral("name"), QStringLiteral("width"), QStringLiteral("height"),
                      QStringLiteral("weight")},
                     {ColumnType::String, ColumnType::Float, ColumnType::Float, ColumnType::Float},
                     std::move(records));
    return table;
}

// How green a pixel is over the plane's grey: points add green and take red away.
int greenness(const QColor& c)
{
    return c.green() - c.red();
}

} // namespace

class ScatterPlaneTest : public QObject, public PlaneFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void pointsWhereTheValuesSay();
    void densityShows();
    void missingRowsLeftOut();
    void highlightOverKeptPlot_data();
    void highlightOverKeptPlot();
    void pickAndHighlight();
    void oneDrawCallForManyPoints();
    void colouredByValue();
    void pickedRowsLit();

    void linkedToABarPlane();
    void flatAndBack();
    void viewFileRoundTrip();
    void viewFileRefused_data();
    void viewFileRefused();
    void fromItsTab();

private:
    // A scatter plot of width against height and a bar chart of width, side by side facing
    // the camera.
    planeScatter* addLinkedPair(const std::shared_ptr<const DataTable>& table);
    // How many pixels of the column at view x `x` are not the view's white: links crossing it.
    int linkPixelsAt(int x);
};

void ScatterPlaneTest::initTestCase()
{
    if (const char* skip = openView())
        QSKIP(skip);
}

void ScatterPlaneTest::cleanupTestCase()
{
    if (view) {
        view->makeCurrent();
        SceneSupport::removeEveryPlane(view->scene);
    }
    view.reset();
}

void ScatterPlaneTest::pointsWhereTheValuesSay()
{
    // x 0 to 50, y 0 to 10: each point is green where its values put it, and only there
    auto plane = make<planeScatter>(
        pointTable({{10, 2, 0}, {40, 8, 0}, {25, 5, 0}, {0, 0, 0}, {50, 10, 0}}), {1, 2});
    const QImage image = drawn(*plane);
    QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    const float left = ScatterLayout::plotLeft;
    const float bottom = ScatterLayout::plotBottom;
    const float width = ScatterLayout::plotRight - left;
    const float height = ScatterLayout::plotTop - bottom;
    for (const auto& [fx, fy] : {std::pair{0.2f, 0.2f}, {0.8f, 0.8f}, {0.5f, 0.5f}}) {
        const float u = left + fx * width;
        const float v = bottom + fy * height;
        QVERIFY2(greenness(at(image, u, v)) > 60,
                 qPrintable(QStringLiteral("%1 %2").arg(u).arg(v)));
        // the plot is empty a point's width away
        QVERIFY(greenness(at(image, u + 0.03f, v)) < 20);
        QVERIFY(greenness(at(image, u, v - 0.04f)) < 20);
    }
    // the anchors are the points
    QCOMPARE(plane->itemCount(), 5);
    QVERIFY(std::fabs(plane->itemPoint(2).x - (left + 0.5f * width)) < 1e-6f);
    // the axes are white lines along the frame's bottom and left, ticks below, labels under them
    QVERIFY(near(at(image, 0.5f, bottom), white, 40));
    QVERIFY(near(at(image, left, 0.5f), white, 40));
    QVERIFY(PlaneReadback::inkIn(image, left - 0.02f, bottom - 0.07f, left + 0.02f,
                                 bottom - 0.02f) > 10);
    // the x column's name under the middle of the axis, the y column's above the axis
    QVERIFY(PlaneReadback::inkIn(image, 0.45f, 0.02f, 0.6f, 0.06f) > 50);
    QVERIFY(PlaneReadback::inkIn(image, left, ScatterLayout::plotTop + 0.01f, left + 0.1f, 0.95f) >
            50);
}

void ScatterPlaneTest::densityShows()
{
    // three points on one spot are denser than one: the points are translucent
    auto plane =
        make<planeScatter>(pointTable({{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {9, 9, 0}}), {1, 2});
    const QImage image = drawn(*plane);
    const QColor single = at(image, plane->itemPoint(3).x, plane->itemPoint(3).y);
    const QColor triple = at(image, plane->itemPoint(0).x, plane->itemPoint(0).y);
    QVERIFY2(
        greenness(triple) > greenness(single) + 20,
        qPrintable(QStringLiteral("%1 against %2").arg(greenness(triple)).arg(greenness(single))));
    QVERIFY(single.red() > 10); // the grey still shows through one point
}

void ScatterPlaneTest::missingRowsLeftOut()
{
    // a row with a missing x, y or size draws nothing: the picture is that of the table without
    // those rows, axes included
    const auto whole = make<planeScatter>(pointTable({{10, 2, 3}, {40, 8, 5}}), {1, 2, 3});
    const auto gaps = make<planeScatter>(
        pointTable({{10, 2, 3}, {missing, 5, 5}, {40, 8, 5}, {20, missing, 1}, {30, 3, missing}}),
        {1, 2, 3});
    QVERIFY(drawn(*whole) == drawn(*gaps));
    for (const int row : {1, 3, 4})
        QVERIFY(std::isnan(gaps->itemPoint(row).x));
    QCOMPARE(gaps->anchors().size(), size_t(5));
}

void ScatterPlaneTest::highlightOverKeptPlot_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("sized");
    QTest::addColumn<QList<int>>("highlights");
    QTest::addColumn<QList<int>>("picked");

    // each highlight is drawn in turn over the kept plot, with the picked rows lit; the last
    // picture is compared
    QTest::newRow("one point") << 20 << false << QList<int>{3} << QList<int>{};
    QTest::newRow("moved on") << 20 << false << QList<int>{3, 17} << QList<int>{};
    QTest::newRow("taken away") << 20 << false << QList<int>{3, -1} << QList<int>{};
    QTest::newRow("sized points") << 50 << true << QList<int>{10, 42} << QList<int>{};
    QTest::newRow("a dense cloud") << 20000 << false << QList<int>{12345, 0} << QList<int>{};
    QTest::newRow("a row left out") << 20 << false << QList<int>{5} << QList<int>{};
    QTest::newRow("picked rows") << 20 << false << QList<int>{-1} << QList<int>{2, 5, 11, 19};
    QTest::newRow("picked sized points")
        << 50 << true << QList<int>{-1} << QList<int>{0, 7, 8, 30, 31, 49};
    QTest::newRow("picked rows and a highlight")
        << 20 << false << QList<int>{4} << QList<int>{2, 4, 11};
    QTest::newRow("a pick in a dense cloud")
        << 20000 << false << QList<int>{-1} << QList<int>{1, 100, 4000, 12345, 19999};
}

void ScatterPlaneTest::highlightOverKeptPlot()
{
    // A highlight copies the plot drawn once without it and draws its point over it: the
    // picture is exactly the whole plot drawn with that highlight.
    QFETCH(int, rows);
    QFETCH(bool, sized);
    QFETCH(QList<int>, highlights);
    QFETCH(QList<int>, picked);
    std::vector<std::vector<float>> values;
    for (int i = 0; i < rows; ++i)
        values.push_back({float((i * 37) % 101), float((i * 61) % 89), float(i % 7)});
    values[5][1] = missing;
    auto plane = make<planeScatter>(pointTable(values),
                                    sized ? std::vector<int>{1, 2, 3} : std::vector<int>{1, 2});
    plane->setPicked(std::vector<int>(picked.begin(), picked.end()));
    QImage layered;
    for (const int item : highlights) {
        plane->highlighted = item;
        layered = drawn(*plane);
    }
    QCOMPARE(plane->chartDraws, 1);
    QCOMPARE(plane->base.draws, 1);
    const QImage whole = PlaneReadback::draw(plane->framebuffer, [&] { plane->drawChart(); });
    QVERIFY(layered == whole);
}

void ScatterPlaneTest::pickAndHighlight()
{
    // a click on a point highlights it: yellow where it stands; a click in empty plot nothing
    auto plane = make<planeScatter>(pointTable({{10, 2, 0}, {40, 8, 0}, {25, 5, 0}}), {1, 2});
    const Point3 p = plane->itemPoint(1);
    plane->hitTest(p.x + 2.0f / 1024.0f, p.y - 1.0f / 768.0f);
    QCOMPARE(plane->highlighted, 1);
    const QImage image = drawn(*plane);
    QVERIFY(near(at(image, p.x, p.y), yellow));
    const Point3 other = plane->itemPoint(0);
    QVERIFY(!near(at(image, other.x, other.y), yellow, 60));
    plane->hitTest(0.5f, 0.3f);
    QCOMPARE(plane->highlighted, -1);
    QVERIFY(!near(at(drawn(*plane), p.x, p.y), yellow, 60));
}

void ScatterPlaneTest::oneDrawCallForManyPoints()
{
    // 100,000 points are one picture drawn as one rectangle, sized or not; the plot shows what
    // laying the discs one over another gives, pixel for pixel
    std::vector<std::vector<float>> values;
    for (int i = 0; i < 100000; ++i)
        values.push_back({float(i % 1000), float((i * 7) % 997), float(i % 13)});
    for (const bool sized : {false, true}) {
        auto plane = make<planeScatter>(pointTable(values),
                                        sized ? std::vector<int>{1, 2, 3} : std::vector<int>{1, 2});
        const QImage image = PlaneReadback::draw(plane->framebuffer, [&] { plane->drawChart(); });
        QCOMPARE(plane->pointDraws, 1);
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));

        ScatterSplat splat(1024, 768);
        std::vector<float> xy;
        std::vector<ScatterLayout::Batch> batches;
        plane->layout.vertices(*plane->table, xy, batches);
        for (const ScatterLayout::Batch& b : batches)
            for (int i = b.first; i < b.first + b.count; ++i)
                splat.add(xy[size_t(i) * 2] * 1024.0f, xy[size_t(i) * 2 + 1] * 768.0f, b.diameter,
                          plane->layout.alpha);
        // inside the frame, off the grid lines: the plane's grey under the points' green
        const QColor grey = PlaneReadback::background();
        for (int x = 200; x < 900; x += 37) {
            for (int y = 150; y < 650; y += 41) {
                const float shown = splat.clearAt(x, y);
                const QColor expected =
                    QColor::fromRgbF(grey.redF() * shown, grey.greenF() * shown + (1.0f - shown),
                                     grey.blueF() * shown);
                const QColor got = image.pixelColor(x, 767 - y);
                const bool onGrid = got.red() > expected.red() + 3;
                QVERIFY2(onGrid || near(got, expected, 2),
                         qPrintable(QStringLiteral("%1 %2").arg(x).arg(y)));
            }
        }
    }
}

planeScatter* ScatterPlaneTest::addLinkedPair(const std::shared_ptr<const DataTable>& table)
{
    view->makeCurrent();
    PlaneScene* scene = view->scene;
    scene->addPlane(PlaneKind::Scatter, table, {1, 2}, -1, 2, -12, 0, 0);
    scene->addPlane(PlaneKind::Bar, table, {0, 1}, 5, 2, -12, 0, 0);
    return static_cast<planeScatter*>(scene->plane(PlaneKind::Scatter, 0));
}

int ScatterPlaneTest::linkPixelsAt(int x)
{
    const QImage picture = SceneSupport::viewPicture(view.get());
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y)
        ink += near(picture.pixelColor(x, y), white, 30) ? 0 : 1;
    return ink;
}

void ScatterPlaneTest::colouredByValue()
{
    // Each point takes its colour column's colour on the scale, blended as translucent as a
    // green point; a missing colour value is grey. The legend stands over the plot's right end.
    const PlaneStyle style{3};
    // (off the axes and the grid lines, which would show through)
    auto plane = make<planeScatter>(
        pointTable({{12, 3.3f, 0}, {37, 7.4f, 50}, {23, 5.6f, 100}, {31, 4.4f, missing}}), {1, 2},
        style);
    const QImage image = drawn(*plane);
    image.save(QStringLiteral("/tmp/colourdbg.png"));
    QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    const QColor ground(128, 128, 140);
    const float a = plane->layout.alpha;
    const auto blended = [&](const QColor& c) {
        return QColor::fromRgbF(float(c.redF()) * a + float(ground.redF()) * (1.0f - a),
                                float(c.greenF()) * a + float(ground.greenF()) * (1.0f - a),
                                float(c.blueF()) * a + float(ground.blueF()) * (1.0f - a));
    };
    const ColourScale scale = ColourScale::forColumn(*plane->table, 3);
    const double values[] = {0.0, 50.0, 100.0, std::nan("")};
    for (int row = 0; row < 4; ++row) {
        const Point3 p = plane->itemPoint(row);
        const QColor expected = blended(scale.colourOf(values[row]));
        QVERIFY2(near(at(image, p.x, p.y), expected, 6),
                 qPrintable(QStringLiteral("row %1: %2, not %3")
                                .arg(row)
                                .arg(at(image, p.x, p.y).name(), expected.name())));
    }
    QVERIFY(near(scale.colourOf(values[3]), ColourScale::missingColour(), 0));
    // the ends of the scale differ from each other and from green
    QVERIFY(!near(at(image, plane->itemPoint(0).x, plane->itemPoint(0).y),
                  at(image, plane->itemPoint(2).x, plane->itemPoint(2).y), 40));
    // the legend's dark backdrop, where the plain plot has the ground
    const auto legendAt = [](const QImage& i) { return at(i, 600.0f / 1024, 760.0f / 768); };
    QVERIFY(legendAt(image).lightness() < 60);
    auto plain = make<planeScatter>(pointTable({{10, 2, 0}, {40, 8, 50}}), {1, 2});
    QVERIFY(near(legendAt(drawn(*plain)), ground, 4));
}

void ScatterPlaneTest::pickedRowsLit()
{
    // A pick of rows made on the scene lights their points on the scatter plot, yellow, and
    // no others; the pick cleared, they are drawn as before.
    const auto table = std::make_shared<const DataTable>(
        pointTable({{10, 2, 0}, {40, 8, 0}, {25, 5, 0}, {30, 3, 0}}));
    planeScatter* scatter = addLinkedPair(table);
    PlaneScene* scene = view->scene;
    QVERIFY(TestSupport::settle(view.get()));
    view->makeCurrent();
    const QImage before = drawn(*scatter);
    scene->setPick({0, 3});
    QVERIFY(TestSupport::settle(view.get()));
    QCOMPARE(scatter->picked, (std::vector<int>{0, 3}));
    QCOMPARE(scene->linksDrawn, 2);
    view->makeCurrent();
    const QImage lit = drawn(*scatter);
    for (const int row : {0, 3})
        QVERIFY(near(at(lit, scatter->itemPoint(row).x, scatter->itemPoint(row).y), yellow));
    for (const int row : {1, 2})
        QVERIFY(!near(at(lit, scatter->itemPoint(row).x, scatter->itemPoint(row).y), yellow, 60));

    QVERIFY(scene->clearPick());
    QVERIFY(TestSupport::settle(view.get()));
    view->makeCurrent();
    QVERIFY(drawn(*scatter) == before);
    SceneSupport::removeEveryPlane(scene);
}

void ScatterPlaneTest::linkedToABarPlane()
{
    // Each point links to its row's bar, as a bar does; a row left out has no link end. The
    // links cross the gap between the planes; a highlighted point keeps its own link alone.
    const auto table = std::make_shared<const DataTable>(
        pointTable({{10, 2, 0}, {40, 8, 0}, {25, missing, 0}, {30, 5, 0}}));
    planeScatter* scatter = addLinkedPair(table);
    PlaneScene* scene = view->scene;
    QVERIFY(TestSupport::settle(view.get()));
    QCOMPARE(scene->linksDrawn, 3);
    const planeBase* bar = scene->plane(PlaneKind::Bar, 0);
    const int gap =
        static_cast<int>((ViewProjection::onScreen(view.get(), scatter, 1.0f, 0.5f).x() +
                          ViewProjection::onScreen(view.get(), bar, 0.0f, 0.5f).x()) /
                         2.0);
    const int allLinks = linkPixelsAt(gap);
    QVERIFY2(allLinks >= 3, qPrintable(QString::number(allLinks)));

    scatter->highlighted = 1;
    scatter->needsRedraw = true;
    QVERIFY(TestSupport::settle(view.get()));
    QCOMPARE(scene->linksDrawn, 1);
    const int oneLink = linkPixelsAt(gap);
    QVERIFY(oneLink > 0 && oneLink < allLinks);
    // the link ends at the point: its world place is the point's on the plane
    const Point3 end = scatter->itemInWorld(1);
    const Point3 expected = PlaneGeometry::localToWorld(
        scatter->pose(),
        PlaneGeometry::planeUnitsToLocal(scatter->itemPoint(1).x, scatter->itemPoint(1).y));
    QCOMPARE(end, expected);

    view->makeCurrent();
    SceneSupport::removeEveryPlane(scene);
    QVERIFY(TestSupport::settle(view.get()));
    QCOMPARE(linkPixelsAt(gap), 0);
}

void ScatterPlaneTest::flatAndBack()
{
    // The plane flies to the flat view, where its points are where the values say, and back to
    // its place, where the scene looks as before.
    const auto table = std::make_shared<const DataTable>(
        pointTable({{10, 2, 0}, {40, 8, 0}, {25, 5, 0}, {30, 5, 0}}));
    planeScatter* scatter = addLinkedPair(table);
    PlaneScene* scene = view->scene;
    scatter->highlighted = 2;
    QVERIFY(TestSupport::settle(view.get()));
    const QImage before = SceneSupport::viewPicture(view.get());

    view->animateToFlat(PlaneKind::Scatter, 0);
    QVERIFY(TestSupport::settle(view.get()));
    QCOMPARE(scatter->displayMode, int(DisplayMode::Flat));
    const QImage flat = SceneSupport::viewPicture(view.get());
    for (const int row : {0, 1, 3}) {
        const Point3 p = scatter->itemPoint(row);
        const QPoint at = ViewProjection::onScreen(view.get(), scatter, p.x, p.y).toPoint();
        QVERIFY2(greenness(flat.pixelColor(at)) > 60, qPrintable(QString::number(row)));
    }
    const Point3 lit = scatter->itemPoint(2);
    QVERIFY(
        near(flat.pixelColor(ViewProjection::onScreen(view.get(), scatter, lit.x, lit.y).toPoint()),
             yellow, 40));
    // nothing of the plot shows between the points
    const QPoint empty = ViewProjection::onScreen(view.get(), scatter, 0.5f, 0.3f).toPoint();
    QVERIFY(greenness(flat.pixelColor(empty)) < 20);

    view->animateToSpatial(PlaneKind::Scatter, 0);
    QVERIFY(TestSupport::settle(view.get()));
    QCOMPARE(scatter->displayMode, int(DisplayMode::Spatial));
    QVERIFY(SceneSupport::viewPicture(view.get()) == before);
    view->makeCurrent();
    SceneSupport::removeEveryPlane(scene);
}

void ScatterPlaneTest::viewFileRoundTrip()
{
    // A scatter plot sized by a third column and coloured by a fourth, a highlight and a bar
    // chart beside it: the view file keeps x, y, size and colour by name, and the reopened scene
    // is the same picture.
    auto original = PanelFixture::makeWindow();
    QVERIFY(original);
    Window& a = *original;
    a.loadFile(QFINDTESTDATA("../examples/usa-states.txt"));
    const auto settled = [](Window& w) {
        return QTest::qWaitFor([&w] { return w.viewSettled(); }, 20000);
    };
    // income against illiteracy, sized by population
    PlaneRequest request;
    request.kind = PlaneKind::Scatter;
    request.columns = {5, 6, 4};
    request.style.colourColumn = 8;
    request.posX = -3;
    request.posY = 2;
    request.posZ = -8;
    request.rotY = 20;
    a.glWidget->addPlane(request);
    a.barTitleBox->setCurrentText(QStringLiteral("state"));
    a.barSourceBox->setCurrentText(QStringLiteral("income"));
    a.addBarPlane();
    PlaneScene* scene = a.glWidget->scene;
    auto* scatter = static_cast<planeScatter*>(scene->plane(PlaneKind::Scatter, 0));
    QVERIFY(scatter);
    scatter->highlighted = 36;
    scatter->needsRedraw = true;
    QVERIFY(settled(a));

    // what the tool tip over a point says: the row's name and the plotted values
    const auto posed = [&](const PlanePose& pose) {
        scatter->setPose(pose);
        const quint64 frames = a.glWidget->frameCount;
        a.glWidget->update();
        return QTest::qWaitFor([&] { return a.glWidget->frameCount > frames && a.viewSettled(); },
                               20000);
    };
    QVERIFY(posed({2.0f, 1.5f, -4.0f, 0.0f, 0.0f}));
    const Point3 oregon = scatter->itemPoint(36);
    const QPoint at = ViewProjection::onScreen(a.glWidget, scatter, oregon.x, oregon.y).toPoint();
    QCOMPARE(a.hoverTips->textAt(float(at.x()), float(at.y())),
             QStringLiteral("Oregon\nincome: 4660\nilliteracy: 0.6%\npopulation: 2284"));
    QVERIFY(posed({-3.0f, 2.0f, -8.0f, 0.0f, 20.0f}));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scatter.plexima"));
    QString error;
    QVERIFY2(a.saveViewFile(path, &error), qPrintable(error));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    QVERIFY(text.contains("\"kind\": \"scatter\""));
    QVERIFY(text.contains("\"name\": \"income\""));
    QVERIFY(text.contains("\"name\": \"illiteracy\""));
    QVERIFY(text.contains("\"name\": \"population\""));
    QVERIFY(text.contains("\"colour\": {"));
    QVERIFY(text.contains("\"name\": \"murder\""));
    const QImage before = a.glWidget->renderPicture();

    auto reopened = PanelFixture::makeWindow();
    QVERIFY(reopened);
    Window& b = *reopened;
    QVERIFY2(b.openViewFile(path), qPrintable(b.statusLabel->text()));
    QVERIFY(settled(b));
    auto* again = static_cast<planeScatter*>(b.glWidget->scene->plane(PlaneKind::Scatter, 0));
    QVERIFY(again);
    QCOMPARE(again->xColumn(), 5);
    QCOMPARE(again->yColumn(), 6);
    QCOMPARE(again->sizeColumn(), 4);
    QCOMPARE(again->style.colourColumn, 8);
    QCOMPARE(again->highlighted, 36);
    QCOMPARE(again->pose(), scatter->pose());
    const QImage after = b.glWidget->renderPicture();
    QCOMPARE(after.size(), before.size());
    QVERIFY(after == before);
}

void ScatterPlaneTest::viewFileRefused_data()
{
    QTest::addColumn<QByteArray>("columns");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a text column as x")
        << QByteArray(R"([{"index": 0, "name": "state"}, {"index": 5, "name": "income"}])")
        << QStringLiteral("plane 1 (scatter plot) takes its x from column 1 (\"state\"), which "
                          "is no column of numbers; name a column of numbers as its x");
    QTest::newRow("x alone") << QByteArray(R"([{"index": 5, "name": "income"}])")
                             << QStringLiteral(
                                    "cannot add scatter plot plane: it needs an x and a y column");
    QTest::newRow("no columns")
        << QByteArray("[]")
        << QStringLiteral("must name the x and the y column, then the size column if there is one");
}

void ScatterPlaneTest::viewFileRefused()
{
    QFETCH(QByteArray, columns);
    QFETCH(QString, reason);
    auto window = PanelFixture::makeWindow();
    QVERIFY(window);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(QFINDTESTDATA("../examples/usa-states.txt"),
                        dir.filePath(QStringLiteral("usa-states.txt"))));
    const QString path = dir.filePath(QStringLiteral("refused.plexima"));
    QVERIFY(TestSupport::writeFile(
        path, R"({"format": "plexima view", "version": 1, "data": "usa-states.txt", "planes": [)"
              R"({"kind": "scatter", "columns": )" +
                  columns + R"(, "position": [0, 0, -8], "rotation": [0, 0]}]})"));
    QVERIFY(!window->openViewFile(path));
    QVERIFY2(window->statusLabel->text().contains(reason), qPrintable(window->statusLabel->text()));
    QCOMPARE(window->glWidget->scene->planeCount(), 0);
}

void ScatterPlaneTest::fromItsTab()
{
    // The tab offers the columns of numbers, "none" first for the size; "add plane" adds the
    // plot the choosers say, "to 2D" flies it flat and locks the other tabs, and back. A view
    // saved while it is flat opens with it flat, its tab the one left usable.
    auto window = PanelFixture::makeWindow();
    QVERIFY(window);
    Window& w = *window;
    ScatterTab* tab = w.scatterTab;
    QVERIFY(!tab->addButton->isEnabled());
    w.loadFile(QFINDTESTDATA("../examples/usa-states.txt"));
    const QStringList numbers{QStringLiteral("population"), QStringLiteral("income"),
                              QStringLiteral("illiteracy"), QStringLiteral("life exp"),
                              QStringLiteral("murder"),     QStringLiteral("hs grad"),
                              QStringLiteral("frost"),      QStringLiteral("area")};
    QCOMPARE(PanelFixture::entries(tab->xBox), numbers);
    QCOMPARE(PanelFixture::entries(tab->sizeBox), QStringList{QStringLiteral("none")} + numbers);
    QCOMPARE(tab->sizeBox->currentIndex(), 0);
    QCOMPARE(PanelFixture::entries(tab->colourBox), QStringList{QStringLiteral("none")} + numbers);
    QCOMPARE(tab->colourBox->currentIndex(), 0);
    QVERIFY(tab->addButton->isEnabled());
    QVERIFY(!tab->animateButton->isEnabled());

    tab->xBox->setCurrentText(QStringLiteral("income"));
    tab->yBox->setCurrentText(QStringLiteral("life exp"));
    const QString proposedX = tab->posX->text();
    QTest::mouseClick(tab->addButton, Qt::LeftButton);
    tab->sizeBox->setCurrentText(QStringLiteral("area"));
    tab->colourBox->setCurrentText(QStringLiteral("murder"));
    QTest::mouseClick(tab->addButton, Qt::LeftButton);
    PlaneScene* scene = w.glWidget->scene;
    auto* plain = static_cast<planeScatter*>(scene->plane(PlaneKind::Scatter, 0));
    auto* sized = static_cast<planeScatter*>(scene->plane(PlaneKind::Scatter, 1));
    QVERIFY(plain && sized);
    QCOMPARE(plain->xColumn(), 5);
    QCOMPARE(plain->yColumn(), 7);
    QCOMPARE(plain->sizeColumn(), ScatterLayout::noSize);
    QCOMPARE(sized->sizeColumn(), 11);
    QCOMPARE(plain->style.colourColumn, -1);
    QCOMPARE(sized->style.colourColumn, 8);
    QCOMPARE(PanelFixture::entries(tab->planeBox),
             (QStringList{QStringLiteral("scatter plot: 1"), QStringLiteral("scatter plot: 2")}));
    QVERIFY(tab->posX->text() != proposedX);
    QVERIFY(w.tabs->tabBar()->width() + w.tabs->currentWidget()->width() <= 325);
    QVERIFY(w.tabs->width() <= 325);

    tab->planeBox->setCurrentIndex(1);
    QTest::mouseClick(tab->animateButton, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return w.viewSettled(); }, 20000));
    QCOMPARE(sized->displayMode, int(DisplayMode::Flat));
    QCOMPARE(w.flatKind, int(PlaneKind::Scatter));
    QVERIFY(!w.panelUnlocked);
    QCOMPARE(w.tabs->currentWidget(), static_cast<QWidget*>(tab));
    QVERIFY(!w.tabs->isTabEnabled(w.tabs->indexOf(w.barPage)));
    QCOMPARE(tab->animateButton->text(), QStringLiteral("to 3D"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flat.plexima"));
    QString error;
    QVERIFY2(w.saveViewFile(path, &error), qPrintable(error));
    const QImage flat = w.glWidget->renderPicture();
    auto reopened = PanelFixture::makeWindow();
    QVERIFY(reopened);
    QVERIFY2(reopened->openViewFile(path), qPrintable(reopened->statusLabel->text()));
    QVERIFY(QTest::qWaitFor([&] { return reopened->viewSettled(); }, 20000));
    QCOMPARE(reopened->flatKind, int(PlaneKind::Scatter));
    QCOMPARE(PanelFixture::entries(reopened->scatterTab->planeBox).size(), 2);
    QVERIFY(reopened->glWidget->renderPicture() == flat);

    QTest::mouseClick(tab->animateButton, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return w.viewSettled(); }, 20000));
    QCOMPARE(sized->displayMode, int(DisplayMode::Spatial));
    QVERIFY(w.panelUnlocked);
    QVERIFY(w.tabs->isTabEnabled(w.tabs->indexOf(w.barPage)));
    QCOMPARE(tab->animateButton->text(), QStringLiteral("to 2D"));

    QTest::mouseClick(tab->removeButton, Qt::LeftButton);
    QCOMPARE(scene->plane(PlaneKind::Scatter, 1), nullptr);
    QCOMPARE(PanelFixture::entries(tab->planeBox), QStringList{QStringLiteral("scatter plot: 1")});
}

PLEXIMA_TEST_MAIN(ScatterPlaneTest)
#include "tst_scatterplane.moc"
