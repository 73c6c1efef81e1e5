#include "common/OpenGL.h"

#include "PlaneFixture.h"
#include "PlaneReadback.h"
#include "TargaFiles.h"
#include "TestSupport.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "planes/ColourScale.h"
#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

using PlaneReadback::at;
using PlaneReadback::drawn;
using PlaneReadback::near;

namespace {

const QColor red(255, 0, 0);
const QColor green(0, 255, 0);
const QColor blue(0, 0, 255);
constexpr float missing = std::numeric_limits<float>::quiet_NaN();

DataCell text(const QString& s)
{
    return {0.0f, s, ColumnType::String};
}
DataCell number(float value)
{
    return {value, {}, ColumnType::Float};
}

struct Region
{
    QString name;
    float x = 0.0f;
    float y = 0.0f;
    float value = 0.0f;
};

// name; short; x; y; rate
DataTable regionTable(const QList<Region>& regions)
{
    DataTable table;
    std::vector<std::vector<DataCell>> records;
    table.columnNames = {QStringLiteral("name"), QStringLiteral("short"), QStringLiteral("x"),
                         QStringLiteral("y"), QStringLiteral("rate")};
    table.columnTypes = {ColumnType::String, ColumnType::String, ColumnType::Float,
                         ColumnType::Float, ColumnType::Float};
    for (const Region& r : regions)
        records.push_back(
            {text(r.name), text(r.name.left(2)), number(r.x), number(r.y), number(r.value)});
    table.setContent(table.columnNames, table.columnTypes, std::move(records));
    return table;
}

// name; short; value; rate, one bar per value, labelled by `label` and the row's number.
DataTable barTable(const QList<float>& values, const QString& label = QStringLiteral("R"),
                   const QList<float>& rates = {})
{
    DataTable table;
    std::vector<std::vector<DataCell>> records;
    table.columnNames = {QStringLiteral("name"), QStringLiteral("short"), QStringLiteral("value"),
                         QStringLiteral("rate")};
    table.columnTypes = {ColumnType::String, ColumnType::String, ColumnType::Float,
                         ColumnType::Float};
    for (int i = 0; i < values.size(); ++i)
        records.push_back({text(QStringLiteral("Row %1").arg(i)), text(label), number(values[i]),
                           number(i < rates.size() ? rates[i] : values[i])});
    table.setContent(table.columnNames, table.columnTypes, std::move(records));
    return table;
}

double luminance(const QColor& c)
{
    return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

// Pixels of one colour in the box of `side` pixels centred on plane-unit point (u, v).
int countAround(const QImage& image, float u, float v, int side, const QColor& colour)
{
    const int cx = static_cast<int>(u * 1024.0f);
    const int cy = 767 - static_cast<int>(v * 768.0f);
    int count = 0;
    for (int y = cy - side / 2; y <= cy + side / 2; ++y)
        for (int x = cx - side / 2; x <= cx + side / 2; ++x)
            if (near(image.pixelColor(x, y), colour, 2))
                ++count;
    return count;
}

// Runs of columns holding ink in the rows [v0, v1) of the picture, within [u0, u1).
QList<int> inkRuns(const QImage& image, float u0, float u1, float v0, float v1)
{
    QList<int> runs;
    int run = 0;
    for (int x = static_cast<int>(u0 * 1024.0f); x < static_cast<int>(u1 * 1024.0f); ++x) {
        bool ink = false;
        for (int y = static_cast<int>(v0 * 768.0f); !ink && y < static_cast<int>(v1 * 768.0f); ++y)
            ink = !near(image.pixelColor(x, 767 - y), PlaneReadback::background(), 8);
        if (ink) {
            ++run;
        } else if (run > 0) {
            runs << run;
            run = 0;
        }
    }
    if (run > 0)
        runs << run;
    return runs;
}

} // namespace

class ColourPlanesTest : public QObject, public PlaneFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void regionColoursFollowTheValues_data();
    void regionColoursFollowTheValues();
    void mapLegend();
    void uncolouredMapHasNoLegend();
    void highlightOverColouredMap();
    void dotsFitTheirRegions();
    void stateDotsKeepTheirSize();

    void barsColouredByOneScaleWithTheMap();
    void sortedBars_data();
    void sortedBars();
    void topAndBottomBars_data();
    void topAndBottomBars();
    void roundTicksFromZero();
    void labelsNeverOverlap();
    void stateLabelsAllDrawn();
    void requestCarriesTheStyle();

private:
    std::unique_ptr<planeMap> makeMap(DataTable table, PlaneStyle style = {})
    {
        QDir::setCurrent(mapFolder.path());
        std::unique_ptr<planeMap> plane;
        TestSupport::captureStdout([&] {
            plane = make<planeMap>(std::move(table), {0, 2, 3}, style);
        });
        QDir::setCurrent(startFolder);
        return plane;
    }
    static PlaneStyle colouredBy(int column)
    {
        PlaneStyle style;
        style.colourColumn = column;
        return style;
    }

    QTemporaryDir mapFolder;
    QString startFolder;
};

void ColourPlanesTest::initTestCase()
{
    if (const char* skip = openView())
        QSKIP(skip);

    // A blue map; square regions of 40, 6, 3 and 1 opaque pixels a side; one without an opaque
    // pixel; one without alpha.
    QVERIFY(mapFolder.isValid());
    QVERIFY(QDir(mapFolder.path()).mkdir(QStringLiteral("map")));
    const QString map = mapFolder.filePath(QStringLiteral("map/"));
    const auto square = [](int side, int alpha) {
        return TargaFiles::trueColour(side, side, 32,
                                      [alpha](int, int) { return QColor(255, 128, 0, alpha); });
    };
    QVERIFY(TestSupport::writeFile(
        map + QStringLiteral("usa.tga"),
        TargaFiles::trueColour(8, 6, 32, [](int, int) { return QColor(0, 0, 255, 255); })));
    for (int i = 0; i < 5; ++i)
        QVERIFY(TestSupport::writeFile(map + QStringLiteral("Big%1.tga").arg(i), square(40, 255)));
    QVERIFY(TestSupport::writeFile(map + QStringLiteral("Six.tga"), square(6, 255)));
    QVERIFY(TestSupport::writeFile(map + QStringLiteral("Three.tga"), square(3, 255)));
    QVERIFY(TestSupport::writeFile(map + QStringLiteral("One.tga"), square(1, 255)));
    QVERIFY(TestSupport::writeFile(map + QStringLiteral("Hollow.tga"), square(10, 0)));
    QVERIFY(TestSupport::writeFile(
        map + QStringLiteral("Flat.tga"),
        TargaFiles::trueColour(10, 10, 24, [](int, int) { return QColor(200, 200, 200); })));
    startFolder = QDir::currentPath();
}

void ColourPlanesTest::cleanupTestCase()
{
    if (!startFolder.isEmpty())
        QDir::setCurrent(startFolder);
    if (view)
        view->makeCurrent();
    view.reset();
}

void ColourPlanesTest::regionColoursFollowTheValues_data()
{
    QTest::addColumn<QList<float>>("values");
    QTest::newRow("sequential") << QList<float>{30, 10, 90, 50, 70};
    QTest::newRow("diverging") << QList<float>{-4, 0, 8, -1, 2};
    QTest::newRow("one missing") << QList<float>{30, missing, 90, 50, 70};
}

void ColourPlanesTest::regionColoursFollowTheValues()
{
    QFETCH(QList<float>, values);
    QList<Region> regions;
    for (int i = 0; i < values.size(); ++i)
        regions << Region{QStringLiteral("Big%1").arg(i), 0.1f + 0.15f * i, 0.6f, values[i]};
    auto plane = makeMap(regionTable(regions), colouredBy(4));
    const QImage image = drawn(*plane);
    QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));

    // Each region, away from its dot and its edge, is filled with its value's colour.
    const ColourScale scale = ColourScale::forColumn(*plane->table, 4);
    QList<QPair<float, double>> shown;
    for (int i = 0; i < values.size(); ++i) {
        const QColor fill = at(image, regions[i].x + 8.0f / 1024, regions[i].y + 8.0f / 768);
        QVERIFY2(near(fill, scale.colourOf(values[i]), 2),
                 qPrintable(QStringLiteral("region %1: %2").arg(i).arg(fill.name())));
        if (!std::isnan(values[i]))
            shown << qMakePair(values[i], luminance(fill));
        else
            QVERIFY(near(fill, ColourScale::missingColour(), 2));
        // the edge is darker than the inside, and outside the region the map shows
        const QColor edge = at(image, regions[i].x - 19.5f / 1024, regions[i].y);
        QVERIFY(luminance(edge) < luminance(fill) || luminance(fill) < 0.02);
        QVERIFY(near(at(image, regions[i].x - 24.0f / 1024, regions[i].y), blue));
    }
    // Larger values are lighter on the sequential scale; on the diverging one, farther from 0 is
    // darker.
    const bool diverging = scale.kind() == ColourScale::Kind::Diverging;
    std::sort(shown.begin(), shown.end());
    for (int i = 1; i < shown.size(); ++i) {
        if (!diverging)
            QVERIFY(shown[i].second > shown[i - 1].second);
        else if (shown[i].first > 0 && shown[i - 1].first >= 0)
            QVERIFY(shown[i].second < shown[i - 1].second);
        else if (shown[i].first <= 0)
            QVERIFY(shown[i].second > shown[i - 1].second);
    }
}

void ColourPlanesTest::mapLegend()
{
    QList<Region> regions;
    for (int i = 0; i < 5; ++i)
        regions << Region{QStringLiteral("Big%1").arg(i), 0.1f + 0.15f * i, 0.6f, 10.0f * i};
    auto plane = makeMap(regionTable(regions), colouredBy(4));
    const QImage image = drawn(*plane);

    // The legend, in the lower right corner: the scale's two ends on a dark backdrop, with the
    // column's name and the ticks in white.
    const ColourScale scale = ColourScale::forColumn(*plane->table, 4);
    const QImage legend = image.copy(680, 767 - 50, 339, 45);
    int lowEnd = 0;
    int highEnd = 0;
    int white = 0;
    for (int y = 0; y < legend.height(); ++y) {
        for (int x = 0; x < legend.width(); ++x) {
            const QColor c = legend.pixelColor(x, y);
            lowEnd += near(c, scale.colourOf(0.0), 6) ? 1 : 0;
            highEnd += near(c, scale.colourOf(40.0), 6) ? 1 : 0;
            white += near(c, Qt::white, 40) ? 1 : 0;
        }
    }
    QVERIFY(lowEnd > 5);
    QVERIFY(highEnd > 5);
    QVERIFY2(white > 150, qPrintable(QString::number(white))); // "rate" and 0, 10, 20, 30, 40
    // The bar runs from dark on the left to light on the right.
    const int barY = 767 - 40;
    QVERIFY(luminance(image.pixelColor(690 + 140, barY)) <
            luminance(image.pixelColor(1018 - 30, barY)));
    // The name stands left of the bar.
    QVERIFY(PlaneReadback::inkIn(image, 686.0f / 1024, 12.0f / 768, 760.0f / 1024, 44.0f / 768) >
            40);
}

void ColourPlanesTest::uncolouredMapHasNoLegend()
{
    auto plane = makeMap(regionTable({{QStringLiteral("Big0"), 0.3f, 0.6f, 5.0f}}));
    const QImage image = drawn(*plane);
    QVERIFY(near(at(image, 0.9f, 0.04f), blue));
    QVERIFY(near(at(image, 0.3f + 8.0f / 1024, 0.6f), QColor(0, 0, 255)));
    QCOMPARE(plane->fillTexture, 0u);
}

void ColourPlanesTest::highlightOverColouredMap()
{
    // A pick over the kept coloured map gives the picture of the whole map drawn with it, also
    // for a region whose picture reaches under the legend.
    auto plane = makeMap(regionTable({{QStringLiteral("Big0"), 0.3f, 0.6f, 5.0f},
                                      {QStringLiteral("Big1"), 0.7f, 0.04f, 9.0f}}),
                         colouredBy(4));
    for (int lit : {0, 1}) {
        plane->highlighted = lit;
        const QImage layered = drawn(*plane);
        const QImage whole = PlaneReadback::draw(plane->framebuffer, [&] { plane->drawMap(lit); });
        QVERIFY(layered == whole);
    }
}

void ColourPlanesTest::dotsFitTheirRegions()
{
    // A dot fits in its region and covers at most a quarter of it.
    auto plane = makeMap(regionTable({{QStringLiteral("Big0"), 0.1f, 0.5f, 1.0f},
                                      {QStringLiteral("Six"), 0.25f, 0.5f, 1.0f},
                                      {QStringLiteral("Three"), 0.4f, 0.5f, 1.0f},
                                      {QStringLiteral("One"), 0.55f, 0.5f, 1.0f},
                                      {QStringLiteral("Hollow"), 0.7f, 0.5f, 1.0f},
                                      {QStringLiteral("Flat"), 0.5f, 0.2f, 1.0f},
                                      {QStringLiteral("Nowhere"), 0.3f, 0.2f, 1.0f}}));
    const QList<int> sizes{5, 3, 1, 0, 0, 5, 5};
    for (int row = 0; row < sizes.size(); ++row)
        QCOMPARE(plane->dotSize(row), sizes[row]);

    const QImage image = drawn(*plane);
    for (int row = 0; row < sizes.size(); ++row) {
        const Point3 p = plane->itemPoint(row);
        QCOMPARE(countAround(image, p.x, p.y, 9, red), sizes[row] * sizes[row]);
        // the links still end at every anchor
        QVERIFY(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

void ColourPlanesTest::stateDotsKeepTheirSize()
{
    // Every one of the 50 states is large enough for the whole dot.
    DataTable table;
    QVERIFY(table.load(QStringLiteral(PLEXIMA_EXAMPLES "/usa-states.txt")));
    QCOMPARE(table.getRowCount(), 50);
    std::unique_ptr<planeMap> plane;
    TestSupport::captureStdout([&] { plane = make<planeMap>(table, {0, 2, 3}); });
    for (int row = 0; row < 50; ++row) {
        QVERIFY(plane->regionTexture(row) != 0);
        QCOMPARE(plane->dotSize(row), 5);
    }
}

void ColourPlanesTest::barsColouredByOneScaleWithTheMap()
{
    // A map and a bar chart coloured by one column give each row the same colour.
    const QList<float> rates{10, 25, 40, 55, 70};
    QList<Region> regions;
    for (int i = 0; i < rates.size(); ++i)
        regions << Region{QStringLiteral("Big%1").arg(i), 0.1f + 0.15f * i, 0.6f, rates[i]};
    auto map = makeMap(regionTable(regions), colouredBy(4));
    const QImage mapImage = drawn(*map);
    auto bars = make<planeBar>(barTable({3, 1, 4, 1, 5}, QStringLiteral("R"), rates), {0, 2},
                               colouredBy(3));
    const QImage barImage = drawn(*bars);
    for (int row = 0; row < rates.size(); ++row) {
        const QColor region = at(mapImage, regions[row].x + 8.0f / 1024, 0.6f + 8.0f / 768);
        const Point3 anchor = bars->itemPoint(row);
        const QColor bar = at(barImage, anchor.x - bars->barWidth / 4, anchor.y);
        QVERIFY2(near(region, bar, 2), qPrintable(region.name() + bar.name()));
    }
    // A bar chart without a colour column keeps its green.
    auto plain = make<planeBar>(barTable({3, 1, 4}), {0, 2});
    const Point3 anchor = plain->itemPoint(0);
    QVERIFY(near(at(drawn(*plain), anchor.x - plain->barWidth / 4, anchor.y), green));
}

void ColourPlanesTest::sortedBars_data()
{
    QTest::addColumn<int>("sort");
    QTest::addColumn<QList<int>>("rowsLeftToRight");
    QTest::newRow("ascending") << int(BarSort::Ascending) << QList<int>{0, 2, 3, 1, 4};
    QTest::newRow("descending") << int(BarSort::Descending) << QList<int>{1, 3, 2, 0, 4};
}

void ColourPlanesTest::sortedBars()
{
    QFETCH(int, sort);
    QFETCH(QList<int>, rowsLeftToRight);
    PlaneStyle style;
    style.sort = sort;
    // the missing value stands last, as a gap
    const QList<float> values{10, 40, 20, 30, missing};
    auto plane = make<planeBar>(barTable(values), {0, 2}, style);
    const QImage image = drawn(*plane);

    const float pitch = plane->barWidth + plane->barGap;
    for (int slot = 0; slot < rowsLeftToRight.size(); ++slot) {
        const int row = rowsLeftToRight[slot];
        const float middle = plane->leftMargin + pitch * slot + plane->barWidth / 2;
        // item r is still row r: its anchor, its pick and its bar's height
        QCOMPARE(plane->itemPoint(row).x, middle);
        const float top = plane->bottomMargin + plane->layout().barHeight(values[row]);
        if (std::isnan(values[row])) {
            QVERIFY(
                near(at(image, middle, plane->bottomMargin + 0.1f), PlaneReadback::background()));
            continue;
        }
        plane->hitTest(middle, plane->bottomMargin + 0.01f);
        QCOMPARE(plane->highlighted, row);
        QVERIFY(near(at(image, middle - plane->barWidth / 4, top - 0.01f), green));
        QVERIFY(near(at(image, middle - plane->barWidth / 4, top + 0.01f),
                     PlaneReadback::background()));
    }
    // A pick over the kept sorted chart is the whole chart drawn with it.
    plane->highlighted = rowsLeftToRight[1];
    const QImage layered = drawn(*plane);
    const QImage whole = PlaneReadback::draw(plane->framebuffer, [&] { plane->drawChart(); });
    QVERIFY(layered == whole);
}

void ColourPlanesTest::topAndBottomBars_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<int>("sort");
    QTest::addColumn<QList<int>>("rowsLeftToRight");
    QTest::newRow("top 2 in file order")
        << 2 << false << int(BarSort::AsInFile) << QList<int>{1, 4};
    QTest::newRow("bottom 2 in file order")
        << 2 << true << int(BarSort::AsInFile) << QList<int>{0, 2};
    QTest::newRow("top 3 descending")
        << 3 << false << int(BarSort::Descending) << QList<int>{4, 1, 3};
    QTest::newRow("more than there are")
        << 9 << false << int(BarSort::Ascending) << QList<int>{0, 2, 3, 1, 4};
}

void ColourPlanesTest::topAndBottomBars()
{
    QFETCH(int, count);
    QFETCH(bool, bottom);
    QFETCH(int, sort);
    QFETCH(QList<int>, rowsLeftToRight);
    PlaneStyle style;
    style.showCount = count;
    style.showBottom = bottom;
    style.sort = sort;
    const QList<float> values{10, 40, 20, 30, 50, missing};
    auto plane = make<planeBar>(barTable(values), {0, 2}, style);
    const QImage image = drawn(*plane);

    // The shown bars fill the chart's width; the others have no bar, no anchor and no pick.
    QCOMPARE(plane->barWidth, BarLayout::widthFor(static_cast<int>(rowsLeftToRight.size())));
    const float pitch = plane->barWidth + plane->barGap;
    for (int row = 0; row < values.size(); ++row) {
        const int slot = static_cast<int>(rowsLeftToRight.indexOf(row));
        if (slot < 0) {
            QVERIFY(std::isnan(plane->itemPoint(row).x));
            continue;
        }
        const float middle = plane->leftMargin + pitch * slot + plane->barWidth / 2;
        QCOMPARE(plane->itemPoint(row).x, middle);
        plane->hitTest(middle, plane->bottomMargin + 0.005f);
        QCOMPARE(plane->highlighted, row);
        QVERIFY(near(at(image, middle, plane->bottomMargin + 0.005f), green));
    }
    // as many green runs along the base line as bars shown
    int runs = 0;
    bool inBar = false;
    for (int x = 0; x < 1024; ++x) {
        const bool isGreen = near(image.pixelColor(x, 767 - 95), green);
        runs += isGreen && !inBar ? 1 : 0;
        inBar = isGreen;
    }
    QCOMPARE(runs, static_cast<int>(rowsLeftToRight.size()));
}

void ColourPlanesTest::roundTicksFromZero()
{
    // A sorted chart of values up to 97 reads against 0, 20, ..., 100: the top tick is round
    // and the bars are scaled to it.
    PlaneStyle style;
    style.sort = BarSort::Descending;
    auto plane = make<planeBar>(barTable({97, 12, 55}), {0, 2}, style);
    QCOMPARE(plane->maxValue, 100.0f);
    const QImage image = drawn(*plane);
    for (int tick = 0; tick <= 100; tick += 20) {
        const float y = plane->bottomMargin + plane->maxBarHeight * tick / 100.0f;
        QVERIFY2(near(at(image, 0.99f, y), Qt::white),
                 qPrintable(QStringLiteral("tick %1").arg(tick)));
        // labelled at the left
        QVERIFY(PlaneReadback::inkIn(image, 0.0f, y + 0.003f, 0.04f, y + 0.02f) > 10);
    }
    // no line between the ticks
    QVERIFY(near(at(image, 0.99f, plane->bottomMargin + plane->maxBarHeight * 0.1f),
                 PlaneReadback::background()));
}

void ColourPlanesTest::labelsNeverOverlap()
{
    // 300 bars labelled "WWW": each label is wider than six bars, so most are left out, and those
    // drawn keep apart in each of the two lanes.
    QList<float> values;
    for (int i = 0; i < 300; ++i)
        values << float(i % 17 + 1);
    auto plane = make<planeBar>(barTable(values, QStringLiteral("WWW")), {0, 2});
    const QImage image = drawn(*plane);
    const float labelWidth = 3.0f * 0.944f / 53.0f * 1024.0f; // about 55 pixels
    QVERIFY(plane->labelsDrawn > 10);
    QVERIFY(plane->labelsDrawn < 60);
    // the lower lane (0.08) and the upper one (0.1), each one em of 1/48 high
    for (const float lane : {0.08f, 0.1f}) {
        const QList<int> runs = inkRuns(image, 0.0f, 1.0f, lane - 0.004f, lane + 0.017f);
        QVERIFY(runs.size() >= 5);
        for (int run : runs)
            QVERIFY2(run <= labelWidth + 2, qPrintable(QString::number(run)));
    }
}

void ColourPlanesTest::stateLabelsAllDrawn()
{
    DataTable table;
    QVERIFY(table.load(QStringLiteral(PLEXIMA_EXAMPLES "/usa-states.txt")));
    auto plane = make<planeBar>(table, {0, 4});
    drawn(*plane);
    QCOMPARE(plane->labelsDrawn, 50);
}

void ColourPlanesTest::requestCarriesTheStyle()
{
    // Through the view's add: the request's style reaches the plane before it reads its data.
    view->table = std::make_shared<const DataTable>(barTable({10, 40, 20, 30}));
    PlaneRequest request;
    request.kind = PlaneKind::Bar;
    request.columns = {0, 2};
    request.posZ = -9;
    request.style.colourColumn = 3;
    request.style.sort = BarSort::Descending;
    request.style.showCount = 2;
    view->addPlane(request);
    planeBar* plane = view->scene->barPlanes.back();
    QVERIFY(plane->style == request.style);
    QVERIFY(std::isnan(plane->itemPoint(0).x)); // not among the top two
    QVERIFY(plane->itemPoint(1).x < plane->itemPoint(3).x);
    QVERIFY(plane->colours.hasValues());
    view->removePlane(PlaneKind::Bar, 0);
}

PLEXIMA_TEST_MAIN(ColourPlanesTest)
#include "tst_colourplanes.moc"
