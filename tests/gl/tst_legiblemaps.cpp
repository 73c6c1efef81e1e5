#include "common/OpenGL.h"

#include "PlaneFixture.h"
#include "PlaneReadback.h"
#include "TargaFiles.h"
#include "TestSupport.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "planes/ColourLegend.h"
#include "planes/ColourScale.h"
#include "planes/HoverText.h"
#include "planes/PlaneKinds.h"
#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "planes/planeScatter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>

using PlaneReadback::at;
using PlaneReadback::drawn;
using PlaneReadback::near;

namespace {

const QColor red(255, 0, 0);
const QColor line(25, 25, 30);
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

// name; short; x; y; rate; label
DataTable regionTable(const QList<Region>& regions)
{
    DataTable table;
    std::vector<std::vector<DataCell>> records;
    table.columnNames = {QStringLiteral("name"), QStringLiteral("short"), QStringLiteral("x"),
                         QStringLiteral("y"),    QStringLiteral("rate"),  QStringLiteral("label")};
    table.columnTypes = {ColumnType::String, ColumnType::String, ColumnType::Float,
                         ColumnType::Float,  ColumnType::Float,  ColumnType::String};
    for (const Region& r : regions)
        records.push_back({text(r.name), text(r.name.left(1)), number(r.x), number(r.y),
                           number(r.value), text(r.name + QStringLiteral(", XY"))});
    table.setContent(table.columnNames, table.columnTypes, std::move(records));
    return table;
}

// The land and its regions: a map opaque on a 1024 x 768 plane inside a margin, squares of 100
// texels as cut-outs; the outlines a dark line down the middle of region "West".
constexpr int side = 100;

} // namespace

// What a coloured map draws so that it reads: dots only for the rows lit or linked, the groups'
// outlines, the missing grey, a legend off the regions, classes with their limits; and the
// label chooser of bars and points.
class LegibleMapsTest : public QObject, public PlaneFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void dotsGiveWay_data();
    void dotsGiveWay();
    void outlinesOverRegions();
    void missingIsGrey();
    void legendOffTheRegions();
    void classLimitsInTheLegend();
    void labelChoosers();

private:
    std::unique_ptr<planeMap> makeMap(const QTemporaryDir& folder, DataTable table,
                                      PlaneStyle style = {})
    {
        QDir::setCurrent(folder.path());
        std::unique_ptr<planeMap> plane;
        TestSupport::captureStdout([&] {
            plane = make<planeMap>(std::move(table), {0, 2, 3}, style);
        });
        QDir::setCurrent(startFolder);
        return plane;
    }
    static PlaneStyle colouredBy(int column, int dots = MapDots::Auto)
    {
        PlaneStyle style;
        style.colourColumn = column;
        style.dots = dots;
        return style;
    }
    // The standard regions: West and East in the middle, one in each corner but the upper left.
    static QList<Region> regions()
    {
        return {{QStringLiteral("West"), 0.3f, 0.5f, 1.0f},
                {QStringLiteral("East"), 0.6f, 0.5f, 9.0f},
                {QStringLiteral("LowRight"), 0.9f, 0.1f, 3.0f},
                {QStringLiteral("LowLeft"), 0.1f, 0.1f, 4.0f},
                {QStringLiteral("UpRight"), 0.9f, 0.9f, 5.0f}};
    }

    QTemporaryDir mapFolder;   // with outlines
    QTemporaryDir plainFolder; // the same without
    QString startFolder;
};

void LegibleMapsTest::initTestCase()
{
    if (const char* skip = openView())
        QSKIP(skip);
    startFolder = QDir::currentPath();
    for (QTemporaryDir* folder : {&mapFolder, &plainFolder}) {
        QVERIFY(folder->isValid());
        QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("map")));
        const QString map = folder->filePath(QStringLiteral("map/"));
        // land everywhere but a 20-texel margin, light blue
        QVERIFY(TestSupport::writeFile(map + QStringLiteral("usa.tga"),
                                       TargaFiles::trueColour(1024, 768, 32, [](int x, int y) {
                                           const bool land =
                                               x >= 20 && x < 1004 && y >= 20 && y < 748;
                                           return QColor(150, 200, 255, land ? 255 : 0);
                                       })));
        for (const Region& r : regions())
            QVERIFY(TestSupport::writeFile(map + r.name + QStringLiteral(".tga"),
                                           TargaFiles::trueColour(side, side, 32, [](int, int) {
                                               return QColor(255, 128, 0, 255);
                                           })));
    }
    // a line down the middle of West
    QVERIFY(TestSupport::writeFile(mapFolder.filePath(QStringLiteral("map/usa-outlines.tga")),
                                   TargaFiles::trueColour(1024, 768, 32, [](int x, int) {
                                       return x == 307 || x == 308 ? QColor(25, 25, 30, 255)
                                                                   : QColor(0, 0, 0, 0);
                                   })));
}

void LegibleMapsTest::cleanupTestCase()
{
    if (!startFolder.isEmpty())
        QDir::setCurrent(startFolder);
    if (view)
        view->makeCurrent();
    view.reset();
}

void LegibleMapsTest::dotsGiveWay_data()
{
    QTest::addColumn<bool>("coloured");
    QTest::addColumn<int>("dots");
    QTest::addColumn<QList<int>>("linked");
    QTest::addColumn<int>("highlighted");
    QTest::addColumn<QList<int>>("picked");
    QTest::addColumn<QList<bool>>("shown"); // West, East
    QTest::newRow("uncoloured keeps every dot") << false << int(MapDots::Auto) << QList<int>{} << -1
                                                << QList<int>{} << QList<bool>{true, true};
    QTest::newRow("coloured, nothing linked: none")
        << true << int(MapDots::Auto) << QList<int>{} << -1 << QList<int>{}
        << QList<bool>{false, false};
    QTest::newRow("coloured, East linked") << true << int(MapDots::Auto) << QList<int>{1} << -1
                                           << QList<int>{} << QList<bool>{false, true};
    QTest::newRow("coloured, West highlighted") << true << int(MapDots::Auto) << QList<int>{} << 0
                                                << QList<int>{} << QList<bool>{true, false};
    QTest::newRow("coloured, West picked") << true << int(MapDots::Auto) << QList<int>{} << -1
                                           << QList<int>{0} << QList<bool>{true, false};
    QTest::newRow("coloured, all") << true << int(MapDots::All) << QList<int>{} << -1
                                   << QList<int>{} << QList<bool>{true, true};
    QTest::newRow("coloured, none though linked")
        << true << int(MapDots::None) << QList<int>{1} << -1 << QList<int>{}
        << QList<bool>{false, false};
    QTest::newRow("uncoloured, none") << false << int(MapDots::None) << QList<int>{} << -1
                                      << QList<int>{} << QList<bool>{false, false};
}

void LegibleMapsTest::dotsGiveWay()
{
    QFETCH(bool, coloured);
    QFETCH(int, dots);
    QFETCH(QList<int>, linked);
    QFETCH(int, highlighted);
    QFETCH(QList<int>, picked);
    QFETCH(QList<bool>, shown);
    PlaneStyle style = colouredBy(coloured ? 4 : -1, dots);
    auto plane = makeMap(plainFolder, regionTable(regions()), style);
    QCOMPARE(plane->wantsLinkedItems(), coloured && dots == MapDots::Auto);
    // what the scene's links tell it, and the lit rows
    drawn(*plane); // the kept map first, so the lit dots go over it
    plane->setLinked({linked.begin(), linked.end()});
    plane->highlighted = highlighted;
    plane->setPicked({picked.begin(), picked.end()});
    plane->needsRedraw = true;
    const QImage image = drawn(*plane);
    const QList<Region> all = regions();
    for (int row = 0; row < shown.size(); ++row)
        QVERIFY2(near(at(image, all[row].x, all[row].y), red) == shown[row],
                 qPrintable(QStringLiteral("row %1").arg(row)));
    // drawn whole, the same picture
    const QImage whole =
        PlaneReadback::draw(plane->framebuffer, [&] { plane->drawMap(plane->highlighted); });
    if (picked.isEmpty())
        QVERIFY(image == whole);
}

void LegibleMapsTest::outlinesOverRegions()
{
    // The map set's outlines lie over the regions, coloured or not; a map set without them
    // draws none.
    for (bool coloured : {false, true}) {
        auto withLines = makeMap(mapFolder, regionTable(regions()), colouredBy(coloured ? 4 : -1));
        auto without = makeMap(plainFolder, regionTable(regions()), colouredBy(coloured ? 4 : -1));
        const QImage a = drawn(*withLines);
        const QImage b = drawn(*without);
        QVERIFY(withLines->outlineTexture != 0);
        QCOMPARE(without->outlineTexture, 0u);
        // inside West, above its dot
        const int y = 767 - static_cast<int>(0.5f * 768.0f) - 20;
        QVERIFY2(near(a.pixelColor(307, y), line, 4), qPrintable(a.pixelColor(307, y).name()));
        QVERIFY(!near(b.pixelColor(307, y), line, 20));
        // and on the land between the regions
        QVERIFY(near(a.pixelColor(307, 60), line, 4));
        // a pick draws the lit region's picture and the lines again over it
        withLines->highlighted = 0;
        withLines->needsRedraw = true;
        QVERIFY(near(drawn(*withLines).pixelColor(307, y), line, 4));
    }
}

void LegibleMapsTest::missingIsGrey()
{
    // Land without a row and a row without a value are grey, and the legend says "no data";
    // a map whose every land texel has a value lists nothing of the kind.
    QList<Region> some = regions();
    some[1].value = missing;
    auto plane = makeMap(plainFolder, regionTable(some), colouredBy(4));
    const QImage image = drawn(*plane);
    const QColor grey = ColourScale::missingColour();
    QVERIFY2(near(at(image, 0.45f, 0.3f), grey, 2), qPrintable(at(image, 0.45f, 0.3f).name()));
    QVERIFY(near(at(image, 0.6f + 20.0f / 1024, 0.5f), grey, 2)); // East, without a value
    QVERIFY(!near(at(image, 0.3f + 20.0f / 1024, 0.5f), grey, 10));
    const std::array<float, 4> box = plane->legendBox();
    QCOMPARE(box[3] - box[1], ColourLegend::heightFor(plane->colours, true));
    // the grey swatch of the "no data" line, at the legend's lower left
    QVERIFY(
        near(image.pixelColor(static_cast<int>(box[0]) + 10, 767 - static_cast<int>(box[1]) - 10),
             grey, 2));
    // sea stays clear
    QVERIFY(near(image.pixelColor(5, 5), PlaneReadback::background(), 8));
}

void LegibleMapsTest::legendOffTheRegions()
{
    // Regions in three corners: the legend goes to the fourth, over no region; with the upper
    // left taken too, to the corner that covers the fewest region texels.
    auto plane = makeMap(plainFolder, regionTable(regions()), colouredBy(4));
    const std::array<float, 4> box = plane->legendBox();
    QVERIFY(box[0] < 512 && box[1] > 384); // upper left
    const QImage image = drawn(*plane);
    for (const Region& r : regions()) {
        const float left = r.x * 1024 - side / 2.0f;
        const float bottom = r.y * 768 - side / 2.0f;
        QVERIFY(left + side <= box[0] || box[2] <= left || bottom + side <= box[1] ||
                box[3] <= bottom);
    }
    // the legend is drawn there: its dark backdrop
    QVERIFY(at(image, (box[0] + 3) / 1024, (box[3] - 3) / 768).lightness() < 40);
    // an uncoloured map has none, wherever its regions are
    auto plain = makeMap(plainFolder, regionTable(regions()));
    QVERIFY(
        !near(at(drawn(*plain), (box[0] + 3) / 1024, (box[3] - 3) / 768), QColor(26, 26, 31), 6));
}

void LegibleMapsTest::classLimitsInTheLegend()
{
    // Ten regions valued 1 to 10 in five quantiles: limits 1, 3, 5, 7, 9, 10; each region has
    // its class's colour, and the legend shows the five swatches left to right.
    QList<Region> ten;
    for (int i = 0; i < 10; ++i)
        ten << Region{i < 5 ? QStringLiteral("West") : QStringLiteral("East"), 0.3f, 0.5f,
                      static_cast<float>(i + 1)};
    PlaneStyle style = colouredBy(4);
    style.classing = ColourClassing::Quantiles;
    style.classes = 5;
    auto plane = makeMap(plainFolder, regionTable(ten), style);
    QCOMPARE(plane->colours.classLimits(), (std::vector<double>{1, 3, 5, 7, 9, 10}));
    const QImage image = drawn(*plane);
    // West is row 0 (value 1): the first class's colour
    QVERIFY(
        near(at(image, 0.3f + 20.0f / 1024, 0.5f + 20.0f / 768), plane->colours.classColour(0), 2));
    const std::array<float, 4> box = plane->legendBox();
    const ColourLegend legend(
        plane->colours, QStringLiteral("rate"), {box[0], box[1], box[2], box[3]},
        [](const QString& t) { return 7.0f * t.size(); }, plane->listsNoData());
    QCOMPARE(int(legend.swatches.size()), 5);
    for (int c = 0; c < 5; ++c) {
        const ColourLegend::Box& s = legend.swatches[size_t(c)];
        const QColor got = image.pixelColor(static_cast<int>((s.left + s.right) / 2),
                                            767 - static_cast<int>((s.bottom + s.top) / 2));
        QVERIFY2(near(got, plane->colours.classColour(c), 2), qPrintable(got.name()));
    }
    // the six limits are written under the swatches: white ink below them
    QVERIFY(PlaneReadback::inkIn(image, (box[0] + 4) / 1024, (legend.tickBase - 2) / 768,
                                 (box[2] - 4) / 1024, (legend.tickBase + 11) / 768) > 60);
    QStringList labels;
    for (const ColourLegend::Tick& t : legend.ticks)
        labels << t.label;
    QCOMPARE(labels, (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"),
                                  QStringLiteral("7"), QStringLiteral("9"), QStringLiteral("10")}));
}

void LegibleMapsTest::labelChoosers()
{
    // A label column names the bars and the points in their labels and tool tips; without one
    // they keep the short names and the first column.
    const DataTable table = regionTable(regions());
    PlaneStyle labelled;
    labelled.labelColumn = 5;
    auto bars = make<planeBar>(table, {0, 4}, labelled);
    auto plainBars = make<planeBar>(table, {0, 4});
    QCOMPARE(bars->labelText(0), QStringLiteral("West, XY"));
    QCOMPARE(plainBars->labelText(0), QStringLiteral("W"));
    // the longer labels take more ink under the bars
    const QImage a = drawn(*bars);
    const QImage b = drawn(*plainBars);
    QVERIFY(PlaneReadback::inkIn(a, 0.0f, 0.0f, 1.0f, 0.11f) >
            PlaneReadback::inkIn(b, 0.0f, 0.0f, 1.0f, 0.11f) + 50);
    const PlaneKindRow* barRow = PlaneKinds::find(PlaneKind::Bar);
    QVERIFY(barRow->hoverText(*bars, 1, table).startsWith(QStringLiteral("East, XY\n")));
    QVERIFY(barRow->hoverText(*plainBars, 1, table).startsWith(QStringLiteral("East\n")));

    auto points = make<planeScatter>(table, {2, 3}, labelled);
    const PlaneKindRow* scatterRow = PlaneKinds::find(PlaneKind::Scatter);
    QVERIFY(scatterRow->hoverText(*points, 1, table).startsWith(QStringLiteral("East, XY\n")));
    auto plainPoints = make<planeScatter>(table, {2, 3});
    QVERIFY(scatterRow->hoverText(*plainPoints, 1, table).startsWith(QStringLiteral("East\n")));
}

QTEST_MAIN(LegibleMapsTest)
#include "tst_legiblemaps.moc"
