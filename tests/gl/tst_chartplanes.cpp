#include "common/OpenGL.h"

#include "PlaneFixture.h"
#include "PlaneReadback.h"
#include "TargaFiles.h"
#include "TestSupport.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "planes/TargaImage.h"
#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "planes/planePie.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <ctime>
#include <limits>
#include <memory>

using PlaneReadback::at;
using PlaneReadback::drawn;
using PlaneReadback::near;

namespace {

const QColor green(0, 255, 0);
const QColor yellow(255, 255, 0);
const QColor white(255, 255, 255);
const QColor red(255, 0, 0);
const QColor black(0, 0, 0);

DataCell text(const QString& s)
{
    return {0.0f, s, ColumnType::String};
}
DataCell number(float value, int type = ColumnType::Float)
{
    return {value, {}, type};
}

// name; short; value
DataTable barTable(const QList<float>& values, int valueType = ColumnType::Float)
{
    DataTable table;
    std::vector<std::vector<DataCell>> records;
    table.columnNames = {QStringLiteral("name"), QStringLiteral("short"), QStringLiteral("value")};
    table.columnTypes = {ColumnType::String, ColumnType::String, valueType};
    for (int i = 0; i < values.size(); ++i) {
        const QChar letter(static_cast<ushort>('A' + i));
        records.push_back({text(QStringLiteral("Row %1").arg(i)), text(QString(2, letter)),
                           valueType == ColumnType::String ? text(QStringLiteral("x"))
                                                           : number(values[i], valueType)});
    }
    table.setContent(table.columnNames, table.columnTypes, std::move(records));
    return table;
}

// Columns a, b, c, d of numbers, one row per entry of each list.
DataTable pieTable(const QList<QList<float>>& rows)
{
    DataTable table;
    std::vector<std::vector<DataCell>> records;
    table.columnNames = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                         QStringLiteral("d")};
    table.columnTypes = {ColumnType::Float, ColumnType::Float, ColumnType::Float,
                         ColumnType::Float};
    for (const QList<float>& values : rows) {
        std::vector<DataCell> row;
        for (float v : values)
            row.push_back(number(v));
        records.push_back(row);
    }
    table.setContent(table.columnNames, table.columnTypes, std::move(records));
    return table;
}

QColor qcolor(const QColor& c)
{
    return QColor(c.red(), c.green(), c.blue());
}

bool allFinite(const std::vector<Point3>& points)
{
    for (const Point3& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

int countColour(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixelColor(x, y), colour, 2))
                ++count;
    return count;
}

} // namespace

class ChartPlanesTest : public QObject, public PlaneFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void barChart();
    void barLabelsAlternate();
    void longBarLabels_data();
    void longBarLabels();
    void barHighlight();
    void degenerateBars_data();
    void degenerateBars();
    void barPlaneInTheScene();
    void highlightOverKeptChart_data();
    void highlightOverKeptChart();
    void missingBarsLeaveGaps();
    void missingValuesHaveNoLinkEnd();

    void pieChart_data();
    void pieChart();
    void pieHighlight();
    void singleColumnPie();
    void emptyPie();
    void piesOfOneSecondShareColours();
    void pieWithoutMissingShares();

    void mapRegions();
    void mapOverlayFollowsThePick();
    void mapHighlightOverKeptMap_data();
    void mapHighlightOverKeptMap();
    void mapRegionsWithoutAnchor();
    void mapWithoutRows();
    void mapPicturesShared_data();
    void mapPicturesShared();

private:
    std::unique_ptr<planeMap> makeMap(DataTable table);

    QTemporaryDir mapFolder;
    QString startFolder;
    QByteArray lastOutput; // what the last map plane wrote while loading
};

void ChartPlanesTest::initTestCase()
{
    if (const char* skip = openView())
        QSKIP(skip);
    // the map's line for each picture it reads, which some cases look for
    QLoggingCategory::setFilterRules(QStringLiteral("plexima.map.pictures.debug=true"));

    // The map: blue, opaque. Regions: Alpha 100 x 50 with an opaque left half in red and a right
    // half of alpha 254; New York 10 x 10 opaque green; Flat a 24-bit picture; and a file beside
    // map/ that a region name must not reach.
    QVERIFY(mapFolder.isValid());
    QVERIFY(QDir(mapFolder.path()).mkdir(QStringLiteral("map")));
    const QString map = mapFolder.filePath(QStringLiteral("map/"));
    QVERIFY(TestSupport::writeFile(
        map + QStringLiteral("usa.tga"),
        TargaFiles::trueColour(8, 6, 32, [](int, int) { return QColor(0, 0, 255, 255); })));
    QVERIFY(TestSupport::writeFile(map + QStringLiteral("Alpha.tga"),
                                   TargaFiles::trueColour(100, 50, 32, [](int x, int) {
                                       return QColor(255, 0, 0, x < 50 ? 255 : 254);
                                   })));
    QVERIFY(TestSupport::writeFile(
        map + QStringLiteral("New York.tga"),
        TargaFiles::trueColour(10, 10, 32, [](int, int) { return QColor(0, 255, 0, 255); })));
    QVERIFY(TestSupport::writeFile(
        map + QStringLiteral("Flat.tga"),
        TargaFiles::trueColour(10, 10, 24, [](int, int) { return QColor(255, 255, 255); })));
    QVERIFY(TestSupport::writeFile(
        mapFolder.filePath(QStringLiteral("escape.tga")),
        TargaFiles::trueColour(10, 10, 32, [](int, int) { return QColor(255, 0, 255, 255); })));
    startFolder = QDir::currentPath();
}

void ChartPlanesTest::cleanupTestCase()
{
    if (!startFolder.isEmpty())
        QDir::setCurrent(startFolder);
    if (view)
        view->makeCurrent();
    view.reset();
}

void ChartPlanesTest::barChart()
{
    auto plane = make<planeBar>(barTable({10, 20, 40, 30}), {0, 2});
    QCOMPARE(plane->columns, (std::vector<int>{1, 2}));
    QCOMPARE(plane->maxValue, 40.0f);
    const QImage image = drawn(*plane);
    QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));

    // The third bar fills 0.5 to 0.72 up to the top grid line; the first ends at 0.3275.
    QVERIFY(near(at(image, 0.65f, 0.5f), green));
    QVERIFY(near(at(image, 0.65f, 0.93f), green));
    QVERIFY(near(at(image, 0.15f, 0.25f), green));
    QVERIFY(near(at(image, 0.15f, 0.4f), PlaneReadback::background()));
    // The gap between the first two bars, and beyond the last bar.
    QVERIFY(near(at(image, 0.2715f, 0.2f), PlaneReadback::background()));
    QVERIFY(near(at(image, 0.96f, 0.2f), PlaneReadback::background()));
    // White anchor dots halfway up each bar.
    for (const Point3& p : plane->anchors())
        QVERIFY(near(at(image, p.x, p.y), white));
    // Grid lines across the whole width, labelled at their left end.
    for (const float y : {0.535f, 0.95f, 0.3275f, 0.7425f}) {
        QVERIFY(near(at(image, 0.99f, y), white));
        QVERIFY2(PlaneReadback::inkIn(image, 0.0f, y + 0.003f, 0.04f, y + 0.02f) > 20,
                 qPrintable(QString::number(y)));
    }
}

void ChartPlanesTest::barLabelsAlternate()
{
    auto plane = make<planeBar>(barTable({10, 20, 40, 30}), {0, 2});
    const QImage image = drawn(*plane);
    // Even rows write at 0.08, odd rows at 0.1, from the bar's left edge.
    QVERIFY(PlaneReadback::inkIn(image, 0.05f, 0.081f, 0.09f, 0.095f) > 20);
    QCOMPARE(PlaneReadback::inkIn(image, 0.05f, 0.101f, 0.09f, 0.12f), 0);
    QVERIFY(PlaneReadback::inkIn(image, 0.275f, 0.101f, 0.315f, 0.115f) > 20);
    QCOMPARE(PlaneReadback::inkIn(image, 0.275f, 0.06f, 0.315f, 0.0995f), 0);
}

void ChartPlanesTest::longBarLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::newRow("fits") << QStringLiteral("a short label");
    QTest::newRow("reaches past the edge") << QString(120, QLatin1Char('W'));
    QTest::newRow("10 MiB") << QString(10 << 20, QLatin1Char('W'));
    QTest::newRow("10 MiB of two-byte characters") << QString(5 << 20, QChar(0xE9));
    QTest::newRow("10 MiB of characters beyond Latin-1") << QString(5 << 20, QChar(0x4E2D));
    QTest::newRow("10 MiB of spaces, then text")
        << QString(10 << 20, QLatin1Char(' ')) + QStringLiteral("end");
}

// A label is drawn only as far as the plane shows it, and looks as the whole label drawn would:
// its first bar's label, any length, draws the picture of the label cut well past the edge.
void ChartPlanesTest::longBarLabels()
{
    QFETCH(QString, label);
    const auto withFirstLabel = [](const QString& first) {
        DataTable table = barTable({10, 20, 40, 30});
        std::vector<std::vector<DataCell>> rows;
        for (int r = 0; r < table.getRowCount(); ++r)
            rows.push_back(table.getRow(r));
        rows[0][1] = text(first);
        table.setContent(table.columnNames, table.columnTypes, std::move(rows));
        return table;
    };
    auto plane = make<planeBar>(withFirstLabel(label), {0, 2});
    const QByteArray shown = plane->visibleLabel(0, plane->leftMargin);
    QVERIFY2(shown.size() <= 400, QByteArray::number(shown.size()).constData());
    QCOMPARE(shown, label.left(shown.size()).toLatin1());
    // 400 characters reach far past the plane in any face
    auto cut = make<planeBar>(withFirstLabel(label.left(400)), {0, 2});
    QCOMPARE(drawn(*plane), drawn(*cut));
}

void ChartPlanesTest::barHighlight()
{
    auto plane = make<planeBar>(barTable({10, 20, 40, 30}), {0, 2});
    plane->hitTest(0.6f, 0.2f);
    QCOMPARE(plane->highlighted, 2);
    QImage image = drawn(*plane);
    QVERIFY(near(at(image, 0.65f, 0.5f), yellow));
    QVERIFY(near(at(image, 0.15f, 0.25f), green));

    plane->hitTest(0.15f, 0.34f); // just above the first bar
    QCOMPARE(plane->highlighted, -1);
    image = drawn(*plane);
    QCOMPARE(countColour(image, yellow), 0);
}

void ChartPlanesTest::degenerateBars_data()
{
    QTest::addColumn<QList<float>>("values");
    QTest::addColumn<int>("type");
    QTest::newRow("no rows") << QList<float>{} << int(ColumnType::Float);
    QTest::newRow("all zero") << QList<float>{0, 0, 0} << int(ColumnType::Float);
    QTest::newRow("all negative") << QList<float>{-3, -1} << int(ColumnType::Float);
    QTest::newRow("text as values") << QList<float>{1, 2} << int(ColumnType::String);
    QTest::newRow("short rows") << QList<float>{5, 6} << -1;
}

void ChartPlanesTest::degenerateBars()
{
    QFETCH(QList<float>, values);
    QFETCH(int, type);
    DataTable table = barTable(values, type < 0 ? int(ColumnType::Float) : type);
    if (type < 0) {
        std::vector<std::vector<DataCell>> cut;
        for (int r = 0; r < table.getRowCount(); ++r)
            cut.push_back({table.getCell(r, 0)}); // no label and no value cell
        table.setContent(table.columnNames, table.columnTypes, std::move(cut));
    }
    auto plane = make<planeBar>(table, {0, 2});
    const QImage image = drawn(*plane);
    QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    QCOMPARE(static_cast<int>(plane->anchors().size()), static_cast<int>(values.size()));
    QVERIFY(allFinite(plane->anchors()));
    QVERIFY(std::isfinite(plane->barWidth));
    // No bar stands up, the grid is there, and the anchors lie on the base line.
    QCOMPARE(countColour(image, green), 0);
    QVERIFY(near(at(image, 0.5f, 0.535f), white));
    for (const Point3& p : plane->anchors())
        QCOMPARE(p.y, plane->bottomMargin);
    plane->hitTest(0.3f, 0.12f);
    QCOMPARE(plane->highlighted, -1);
}

void ChartPlanesTest::highlightOverKeptChart_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("highlights");

    // each highlight is drawn in turn over the kept chart; the last picture is compared
    QTest::newRow("bars with gaps") << 4 << QList<int>{1};
    QTest::newRow("highlight moved on") << 4 << QList<int>{1, 3};
    QTest::newRow("highlight taken away") << 4 << QList<int>{2, -1};
    QTest::newRow("touching bars, first") << 400 << QList<int>{0};
    QTest::newRow("touching bars, inner and last") << 400 << QList<int>{217, 399};
    QTest::newRow("bar of no height") << 7 << QList<int>{5};
    // bars a fraction of a pixel wide: the points of many neighbours reach over the highlight
    QTest::newRow("thousands of bars") << 3000 << QList<int>{1500, 0, 2999};
}

void ChartPlanesTest::highlightOverKeptChart()
{
    // A highlight copies the chart drawn once without it and draws its bar again: the picture
    // is exactly the whole chart drawn with that highlight.
    QFETCH(int, rows);
    QFETCH(QList<int>, highlights);
    QList<float> values;
    for (int i = 0; i < rows; ++i)
        values << (i == 5 ? 0.0f : float((i * 37) % 100 + 1));
    auto plane = make<planeBar>(barTable(values), {0, 2});
    QImage layered;
    for (int item : highlights) {
        plane->highlighted = item;
        layered = drawn(*plane);
    }
    QCOMPARE(plane->chartDraws, 1);
    QCOMPARE(plane->base.draws, 1);
    const QImage whole = PlaneReadback::draw(plane->framebuffer, [&] { plane->drawChart(); });
    QVERIFY(layered == whole);
    const int last = highlights.back();
    if (last >= 0 && values[last] > 0.0f)
        QVERIFY(countColour(whole, QColor(255, 255, 0)) > 0);
}

void ChartPlanesTest::barPlaneInTheScene()
{
    // Through the scene's own add and the view's frames: the texture is drawn once.
    DataTable table = barTable({10, 20, 40, 30});
    PlaneScene* scene = view->scene;
    scene->addPlane(PlaneKind::Bar, std::make_shared<const DataTable>(table), {0, 2}, 2, 1, -8, 0,
                    0);
    planeBar* plane = scene->barPlanes.back();
    QVERIFY(TestSupport::settle(view.get()));
    view->makeCurrent();
    QCOMPARE(plane->contentDraws, 1);

    QImage image(1024, 768, QImage::Format_RGBA8888);
    glBindTexture(GL_TEXTURE_2D, plane->texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    glBindTexture(GL_TEXTURE_2D, 0);
    image = image.mirrored();
    QVERIFY(near(at(image, 0.65f, 0.5f), green));
    scene->removePlane(PlaneKind::Bar, static_cast<int>(scene->barPlanes.size()) - 1);
}

void ChartPlanesTest::missingBarsLeaveGaps()
{
    // The second and fourth values are missing: their places stay empty, a gap and not a bar of
    // zero, with no anchor dot on the base line; the labels still name them.
    constexpr float missing = std::numeric_limits<float>::quiet_NaN();
    auto plane = make<planeBar>(barTable({10, missing, 40, missing}), {0, 2});
    auto zeros = make<planeBar>(barTable({10, 0, 40, 0}), {0, 2});
    const QImage image = drawn(*plane);
    const QImage zeroImage = drawn(*zeros);
    QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    QCOMPARE(plane->maxValue, 40.0f);
    for (const int row : {1, 3}) {
        const Point3 place = zeros->anchors()[size_t(row)];
        QVERIFY(std::isnan(plane->anchors()[size_t(row)].y));
        // a zero has its dot on the base line; a missing value has nothing there
        QVERIFY(near(at(zeroImage, place.x, place.y), white));
        QVERIFY2(!near(at(image, place.x, place.y), white), qPrintable(QString::number(row)));
        QCOMPARE(PlaneReadback::inkIn(image, place.x - plane->barWidth / 2 + 0.002f,
                                      plane->bottomMargin + 0.003f,
                                      place.x + plane->barWidth / 2 - 0.002f, 0.32f),
                 0);
    }
    // The bars that have values stand where they stand in the chart with zeros.
    QVERIFY(near(at(image, 0.15f, 0.25f), green));
    QVERIFY(near(at(image, 0.6f, 0.9f), green));
    QCOMPARE(plane->anchors()[2], zeros->anchors()[2]);
    // Both gaps keep their labels; the pictures differ only in the two dots.
    QVERIFY(PlaneReadback::inkIn(image, 0.275f, 0.101f, 0.315f, 0.115f) > 20);
    QVERIFY(PlaneReadback::inkIn(image, 0.725f, 0.101f, 0.765f, 0.115f) > 20);
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            differing += image.pixel(x, y) != zeroImage.pixel(x, y) ? 1 : 0;
    QVERIFY2(differing > 0 && differing <= 2 * 25, qPrintable(QString::number(differing)));
    // The gap is hovered and picked over a full bar's height, and a pick there draws nothing.
    QCOMPARE(plane->itemAt(0.3f, 0.5f), 1);
    plane->hitTest(0.3f, 0.9f);
    QCOMPARE(plane->highlighted, 1);
    QCOMPARE(countColour(drawn(*plane), yellow), 0);
}

void ChartPlanesTest::missingValuesHaveNoLinkEnd()
{
    // A bar chart and a pie of one column whose second value is missing: that row has neither a
    // bar's anchor nor a slice, so three of the four rows are linked.
    constexpr float missing = std::numeric_limits<float>::quiet_NaN();
    const auto table = std::make_shared<const DataTable>(barTable({10, missing, 40, 30}));
    PlaneScene* scene = view->scene;
    scene->addPlane(PlaneKind::Bar, table, {0, 2}, -4, 1, -9, 0, 0);
    scene->addPlane(PlaneKind::Pie, table, {2}, 3, 1, -9, 0, 0);
    QVERIFY(TestSupport::settle(view.get()));
    view->makeCurrent();
    QCOMPARE(scene->linksDrawn, 3);
    scene->removePlane(PlaneKind::Pie, static_cast<int>(scene->piePlanes.size()) - 1);
    scene->removePlane(PlaneKind::Bar, static_cast<int>(scene->barPlanes.size()) - 1);
}

void ChartPlanesTest::pieChart_data()
{
    QTest::addColumn<float>("sign");
    QTest::newRow("positive sums") << 1.0f;
    // Shares of a negative total are the same shares: a whole pie, not an empty one.
    QTest::newRow("negative sums") << -1.0f;
}

void ChartPlanesTest::pieChart()
{
    QFETCH(float, sign);
    // Column a adds up to 30, column b to 90 (or both to their negatives).
    auto plane = make<planePie>(pieTable({{sign * 10, sign * 40}, {sign * 20, sign * 50}}), {0, 1});
    QCOMPARE(plane->sums, (std::vector<float>{sign * 30, sign * 90}));
    QCOMPARE(plane->total, sign * 120.0f);
    QCOMPARE(plane->colours.size(), size_t(8));
    QCOMPARE(plane->legendText(0), QStringLiteral("a: 25%"));
    QCOMPARE(plane->legendText(1), QStringLiteral("b: 75%"));
    const QImage image = drawn(*plane);
    QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));

    const auto inPie = [](float degrees, float fraction) {
        const float a = degrees * 3.14159265f / 180.0f;
        return std::pair{0.5f + 0.25f * fraction * std::cos(a),
                         0.5f + 0.33f * fraction * std::sin(a)};
    };
    const QColor first = qcolor(plane->colours[0]);
    const QColor second = qcolor(plane->colours[1]);
    for (const auto& [degrees, colour] : {std::pair{30.0f, first},
                                          {60.0f, first},
                                          {135.0f, second},
                                          {200.0f, second},
                                          {300.0f, second}}) {
        const auto [u, v] = inPie(degrees, 0.8f);
        QVERIFY2(near(at(image, u, v), colour), qPrintable(QString::number(degrees)));
    }
    // White anchors at 45 and 225 degrees, half way out.
    for (const Point3& p : plane->anchors())
        QVERIFY(near(at(image, p.x, p.y), white));
    QVERIFY(near(at(image, 0.9f, 0.9f), PlaneReadback::background()));
    // The legend: a swatch and a line of text per slice, from the lower-left corner up.
    QVERIFY(near(at(image, 0.035f, 0.025f), first));
    QVERIFY(near(at(image, 0.035f, 0.065f), second));
    QVERIFY(PlaneReadback::inkIn(image, 0.07f, 0.018f, 0.2f, 0.04f) > 30);
    QVERIFY(PlaneReadback::inkIn(image, 0.07f, 0.058f, 0.2f, 0.08f) > 30);
    // Picked as drawn.
    plane->hitTest(0.6f, 0.6f);
    QCOMPARE(plane->highlighted, 0);
    plane->hitTest(0.4f, 0.4f);
    QCOMPARE(plane->highlighted, 1);
}

void ChartPlanesTest::pieHighlight()
{
    auto plane = make<planePie>(pieTable({{10, 40}, {20, 50}}), {0, 1});
    plane->hitTest(0.6f, 0.6f);
    QCOMPARE(plane->highlighted, 0);
    QImage image = drawn(*plane);
    QVERIFY(near(at(image, 0.5f + 0.15f, 0.5f + 0.1f), yellow));
    // The legend swatch keeps its colour; its text turns yellow.
    QVERIFY(near(at(image, 0.035f, 0.025f), qcolor(plane->colours[0])));
    QVERIFY(countColour(image.copy(71, 768 - 31, 120, 18), yellow) > 20);

    plane->hitTest(0.8f, 0.55f);
    QCOMPARE(plane->highlighted, -1);
    image = drawn(*plane);
    QCOMPARE(countColour(image, yellow), 0);
}

void ChartPlanesTest::singleColumnPie()
{
    auto plane = make<planePie>(pieTable({{3, 0}, {4, 0}}), {0});
    QCOMPARE(plane->legendText(0), QStringLiteral("a: 100%"));
    const QImage image = drawn(*plane);
    const QColor only = qcolor(plane->colours[0]);
    for (const auto& [u, v] : {std::pair{0.6f, 0.6f}, {0.4f, 0.6f}, {0.4f, 0.4f}, {0.6f, 0.45f}})
        QVERIFY(near(at(image, u, v), only));
}

void ChartPlanesTest::emptyPie()
{
    auto plane = make<planePie>(pieTable({{0, 0}, {0, 0}}), {0, 1});
    QCOMPARE(plane->legendText(1), QStringLiteral("b: 0%"));
    const QImage image = drawn(*plane);
    QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    QVERIFY(allFinite(plane->anchors()));
    for (const Point3& p : plane->anchors())
        QCOMPARE(p, (Point3{0.5f, 0.5f, 0.0f}));
    // An empty disc: its outline, nothing filled inside.
    QVERIFY(near(at(image, 0.7499f, 0.5f), black, 10) || near(at(image, 0.7501f, 0.5f), black, 10));
    QVERIFY(near(at(image, 0.6f, 0.6f), PlaneReadback::background()));
    QVERIFY(near(at(image, 0.4f, 0.35f), PlaneReadback::background()));
    plane->hitTest(0.6f, 0.6f);
    QCOMPARE(plane->highlighted, -1);
}

void ChartPlanesTest::piesOfOneSecondShareColours()
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t before = std::time(nullptr);
        auto a = make<planePie>(pieTable({{1, 2, 3}}), {0, 1, 2});
        auto b = make<planePie>(pieTable({{5, 5, 5}}), {0, 1, 2});
        if (std::time(nullptr) != before)
            continue; // a second went by between the two
        QCOMPARE(a->colours, b->colours);
        return;
    }
    QSKIP("could not build two pies within one second");
}

std::unique_ptr<planeMap> ChartPlanesTest::makeMap(DataTable table)
{
    QDir::setCurrent(mapFolder.path());
    std::unique_ptr<planeMap> plane;
    const QByteArray output = TestSupport::captureStdout([&] {
        plane = make<planeMap>(std::move(table), {0, 2, 3});
    });
    QDir::setCurrent(startFolder);
    lastOutput = output;
    return plane;
}

namespace {

// name; short; x; y
DataTable regionTable(const QList<std::tuple<QString, float, float>>& regions)
{
    DataTable table;
    std::vector<std::vector<DataCell>> records;
    table.columnNames = {QStringLiteral("name"), QStringLiteral("short"), QStringLiteral("x"),
                         QStringLiteral("y")};
    table.columnTypes = {ColumnType::String, ColumnType::String, ColumnType::Float,
                         ColumnType::Float};
    for (const auto& [name, x, y] : regions)
        records.push_back({text(name), text(QStringLiteral("--")), number(x), number(y)});
    table.setContent(table.columnNames, table.columnTypes, std::move(records));
    return table;
}

} // namespace

void ChartPlanesTest::pieWithoutMissingShares()
{
    // Missing values count in no sum: a pie with a row of them, and missing cells among the
    // others, is the very pie of the values alone.
    constexpr float missing = std::numeric_limits<float>::quiet_NaN();
    auto withMissing = make<planePie>(
        pieTable({{10, 40}, {missing, missing}, {20, missing}, {missing, 50}}), {0, 1});
    auto plain = make<planePie>(pieTable({{10, 40}, {20, 50}}), {0, 1});
    QCOMPARE(withMissing->sums, plain->sums);
    QCOMPARE(withMissing->legendText(0), QStringLiteral("a: 25%"));
    withMissing->colours = plain->colours;
    QCOMPARE(drawn(*withMissing), drawn(*plain));
    QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
}

void ChartPlanesTest::mapRegions()
{
    auto plane = makeMap(regionTable({{QStringLiteral("Alpha"), 0.5f, 0.5f},
                                      {QStringLiteral("New York"), 0.2f, 0.2f},
                                      {QStringLiteral("../escape"), 0.8f, 0.8f},
                                      {QStringLiteral("Flat"), 0.3f, 0.7f},
                                      {QStringLiteral("Missing"), 0.6f, 0.2f}}));
    QVERIFY(plane->mapTexture != 0);
    QCOMPARE(plane->itemCount(), 5);
    QCOMPARE(plane->anchors().size(), size_t(5));

    // Names go between "map/" and ".tga" exactly; the climbing name never becomes a path.
    QVERIFY(lastOutput.contains("\nload map/Alpha.tga"));
    QVERIFY(lastOutput.contains("\nload map/New York.tga"));
    QVERIFY(lastOutput.contains("\nload map/Flat.tga"));
    QVERIFY(lastOutput.contains("\nload map/Missing.tga"));
    QVERIFY(!lastOutput.contains("escape.tga"));
    QVERIFY(lastOutput.contains("../escape"));
    QVERIFY(plane->regionImage(2)->pixels == nullptr);
    QCOMPARE(plane->regionTexture(2), 0u);
    // The 24-bit picture is shown but has no alpha to pick by.
    QCOMPARE(plane->regionImage(3)->bitsPerPixel, uint8_t(24));
    QVERIFY(plane->regionTexture(3) != 0);

    struct Click
    {
        float u, v;
        int picked;
    };
    // Alpha spans pixels 462 to 562 across, 359 to 409 up; its right half has alpha 254.
    for (const Click& c :
         {Click{470.5f / 1024, 380.5f / 768, 0}, Click{540.5f / 1024, 380.5f / 768, -1},
          Click{0.2f, 0.2f, 1}, Click{0.8f, 0.8f, -1}, Click{0.3f, 0.7f, -1}, Click{0.6f, 0.2f, -1},
          Click{0.05f, 0.95f, -1}}) {
        plane->hitTest(c.u, c.v);
        QCOMPARE(plane->highlighted, c.picked);
    }
}

void ChartPlanesTest::mapOverlayFollowsThePick()
{
    auto plane = makeMap(regionTable(
        {{QStringLiteral("Alpha"), 0.5f, 0.5f}, {QStringLiteral("New York"), 0.2f, 0.2f}}));
    QImage image = drawn(*plane);
    QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    const QColor blue(0, 0, 255);
    QVERIFY(near(at(image, 470.5f / 1024, 380.5f / 768), blue));
    QVERIFY(near(at(image, 0.2f, 0.2f), red)); // the anchor's dot
    QVERIFY(near(at(image, 0.5f, 0.5f), red));

    // Alpha picked: its picture lies centred on its anchor, 100 x 50 pixels, one to one.
    plane->hitTest(470.5f / 1024, 380.5f / 768);
    QCOMPARE(plane->highlighted, 0);
    image = drawn(*plane);
    QVERIFY(near(image.pixelColor(463, 767 - 360), red));
    QVERIFY(near(image.pixelColor(560, 767 - 407), red, 6));
    QVERIFY(near(image.pixelColor(460, 767 - 380), blue));
    QVERIFY(near(image.pixelColor(564, 767 - 380), blue));
    QVERIFY(near(image.pixelColor(500, 767 - 357), blue));
    QVERIFY(near(image.pixelColor(500, 767 - 411), blue));

    // Picking another region replaces the overlay.
    plane->hitTest(0.2f + 2.5f / 1024, 0.2f + 2.5f / 768);
    QCOMPARE(plane->highlighted, 1);
    image = drawn(*plane);
    QVERIFY(near(image.pixelColor(463, 767 - 360), blue));
    QVERIFY(near(at(image, 0.2f + 3.0f / 1024, 0.2f - 3.0f / 768), green));
}

void ChartPlanesTest::mapHighlightOverKeptMap_data()
{
    QTest::addColumn<QList<int>>("highlights");
    // each highlight is drawn in turn over the kept map; the last picture is compared
    QTest::newRow("a region") << QList<int>{1};
    QTest::newRow("another region") << QList<int>{0, 1};
    QTest::newRow("highlight taken away") << QList<int>{1, -1};
    QTest::newRow("a region without a picture") << QList<int>{1, 3};
}

void ChartPlanesTest::mapHighlightOverKeptMap()
{
    // A highlight copies the map drawn once without it and draws the region's picture and the
    // dots near it again: the picture is exactly the whole map drawn with that highlight. Red
    // dots of other regions stand inside New York's green picture (pixels 199.8 to 209.8 across,
    // 148.6 to 158.6 up), across its edges and just outside them.
    QFETCH(QList<int>, highlights);
    QList<std::tuple<QString, float, float>> regions{{QStringLiteral("Alpha"), 0.5f, 0.5f},
                                                     {QStringLiteral("New York"), 0.2f, 0.2f},
                                                     {QStringLiteral("Flat"), 0.3f, 0.7f},
                                                     {QStringLiteral("Missing"), 0.6f, 0.2f}};
    for (const float px : {193.5f, 196.5f, 198.5f, 204.8f, 211.0f, 213.0f, 216.0f})
        for (const float py : {142.6f, 145.6f, 147.6f, 153.6f, 159.6f, 161.6f, 164.6f})
            regions.append({QStringLiteral("Missing"), px / 1024.0f, py / 768.0f});
    auto plane = makeMap(regionTable(regions));
    QImage layered;
    for (int item : highlights) {
        plane->highlighted = item;
        layered = drawn(*plane);
    }
    QCOMPARE(plane->base.draws, 1);
    const QImage whole =
        PlaneReadback::draw(plane->framebuffer, [&] { plane->drawMap(plane->highlighted); });
    QVERIFY(layered == whole);
    if (highlights.back() == 1)
        QVERIFY(countColour(whole, green) > 0);
}

void ChartPlanesTest::mapRegionsWithoutAnchor()
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    auto plane = makeMap(regionTable({{QStringLiteral("Alpha"), nan, 0.5f},
                                      {QStringLiteral("New York"), 0.2f, 0.2f},
                                      {QStringLiteral("Alpha"), inf, inf}}));
    // One line for each region left out; the region between them is read as always.
    QCOMPARE(lastOutput.count("skip region \"Alpha\": its position"), 2);
    QVERIFY(lastOutput.contains("\nload map/New York.tga"));
    QVERIFY(!lastOutput.contains("map/Alpha.tga"));
    QCOMPARE(plane->anchors().size(), size_t(3));
    QVERIFY(!MapLayout::hasAnchor(plane->itemPoint(0)));
    QCOMPARE(plane->itemPoint(1), (Point3{0.2f, 0.2f, 0.0f}));
    QVERIFY(!MapLayout::hasAnchor(plane->itemPoint(2)));
    QVERIFY(plane->regionImage(0)->pixels == nullptr);
    QCOMPARE(plane->regionTexture(2), 0u);

    // No dot, and no picture to pick, where a zero would have put them: the middle of the left
    // edge and the lower-left corner.
    const QImage image = drawn(*plane);
    QCOMPARE(countColour(image.copy(0, 384 - 4, 8, 8), red), 0);
    QCOMPARE(countColour(image.copy(0, 768 - 8, 8, 8), red), 0);
    QVERIFY(near(at(image, 0.2f, 0.2f), red));
    plane->hitTest(10.5f / 1024, 0.5f);
    QCOMPARE(plane->highlighted, -1);
    plane->hitTest(10.5f / 1024, 10.5f / 768);
    QCOMPARE(plane->highlighted, -1);
    plane->hitTest(0.2f + 2.5f / 1024, 0.2f + 2.5f / 768);
    QCOMPARE(plane->highlighted, 1);
}

void ChartPlanesTest::mapPicturesShared_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("refused");
    // 3 MiB of pixels each time it is read, 6 with its texture.
    QTest::newRow("the map's size, named by 60 rows") << QStringLiteral("Big") << 60 << false;
    // 4 KB of file, 64 MiB of pixels: past the budget of four maps, refused from its header.
    QTest::newRow("a run-length bomb, named by 3 rows") << QStringLiteral("Bomb") << 3 << true;
}

// Rows naming one picture share one reading of it; the plane holds what one reading holds.
void ChartPlanesTest::mapPicturesShared()
{
    QFETCH(QString, picture);
    QFETCH(int, rows);
    QFETCH(bool, refused);
    const QString map = mapFolder.filePath(QStringLiteral("map/"));
    if (!QFile::exists(map + QStringLiteral("Big.tga"))) {
        QVERIFY(TestSupport::writeFile(
            map + QStringLiteral("Big.tga"),
            TargaFiles::trueColour(1024, 768, 32, [](int, int) { return QColor(9, 9, 9, 255); })));
        QByteArray bomb =
            TargaFiles::trueColour(1, 1, 32, [](int, int) { return QColor(); }).left(18);
        bomb[2] = 10;
        bomb[12] = 0;
        bomb[13] = 16; // 4096
        bomb[14] = 0;
        bomb[15] = 16;
        for (int i = 0; i < 4096 * 4096 / 128; ++i)
            bomb.append("\xFF\x01\x02\x03\xFF", 5);
        QVERIFY(TestSupport::writeFile(map + QStringLiteral("Bomb.tga"), bomb));
    }

    QList<std::tuple<QString, float, float>> regions{{QStringLiteral("Alpha"), 0.5f, 0.5f}};
    for (int i = 0; i < rows; ++i)
        regions.append({picture, 0.1f + 0.01f * float(i), 0.5f});
    const long before = TestSupport::residentKilobytes();
    auto plane = makeMap(regionTable(regions));
    const long grown = TestSupport::residentKilobytes() - before;

    const QByteArray file = "map/" + picture.toLatin1() + ".tga";
    QCOMPARE(lastOutput.count("\nload " + file), 1);
    QCOMPARE(lastOutput.count("\nregion picture " + file + " left out"), refused ? 1 : 0);
    QVERIFY(plane->regionTexture(0) != 0); // the rest of the map still shows
    for (int i = 2; i <= rows; ++i) {
        QCOMPARE(plane->regionImage(i), plane->regionImage(1));
        QCOMPARE(plane->regionTexture(i), plane->regionTexture(1));
    }
    QCOMPARE(plane->regionImage(1)->pixels == nullptr, refused);
    QCOMPARE(plane->regionTexture(1) == 0, refused);
    QVERIFY2(grown < 32 * 1024, qPrintable(QStringLiteral("%1 KiB more resident").arg(grown)));
}

void ChartPlanesTest::mapWithoutRows()
{
    auto plane = makeMap(regionTable({}));
    QVERIFY(plane->anchors().empty());
    const QImage image = drawn(*plane);
    QCOMPARE(countColour(image, red), 0);
    QVERIFY(near(at(image, 0.5f, 0.5f), QColor(0, 0, 255)));
    plane->hitTest(0.5f, 0.5f);
    QCOMPARE(plane->highlighted, -1);
}

PLEXIMA_TEST_MAIN(ChartPlanesTest)
#include "tst_chartplanes.moc"
