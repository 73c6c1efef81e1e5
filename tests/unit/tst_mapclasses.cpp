#include "TestSupport.h"

#include "panel/ProposedPlace.h"
#include "planes/ColourClasses.h"
#include "data/DataTable.h"
#include "planes/ColourScale.h"
#include "planes/PlaneStyle.h"
#include "planes/RegionFill.h"

#include <QtTest>
#include <cmath>
#include <limits>

// Class limits of the classed colour scales, the emptiest corner for a legend, and the places
// proposed for new planes.
class MapClassesTest : public QObject
{
    Q_OBJECT

private slots:
    void limits_data();
    void limits();
    void classOf();
    void classColoursSpanTheScale();
    void naturalBreaksOfManyValuesStayBounded();
    void emptiestCorner_data();
    void emptiestCorner();
    void uncoveredLandTurnsGrey();
    void proposedPlacesNeverOverlap();
};

namespace {

std::vector<double> range(int from, int to)
{
    std::vector<double> values;
    for (int v = from; v <= to; ++v)
        values.push_back(v);
    return values;
}

} // namespace

void MapClassesTest::limits_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<int>("classes");
    QTest::addColumn<std::vector<double>>("expected");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // limit c is the value of rank c·n/k
    QTest::newRow("quantiles of 1 to 10")
        << "quantiles" << range(1, 10) << 5 << std::vector<double>{1, 3, 5, 7, 9, 10};
    QTest::newRow("quantiles, unsorted, NaN left out")
        << "quantiles" << std::vector<double>{9, nan, 1, 5, 3, 7, 2, 8, 4, 6, 10} << 5
        << std::vector<double>{1, 3, 5, 7, 9, 10};
    QTest::newRow("quantiles of 1 to 12 in 4")
        << "quantiles" << range(1, 12) << 4 << std::vector<double>{1, 4, 7, 10, 12};
    // ties across a cut collapse it: no empty class
    QTest::newRow("quantiles of ties") << "quantiles" << std::vector<double>{1, 1, 1, 1, 1, 1, 2, 3}
                                       << 4 << std::vector<double>{1, 2, 3};
    QTest::newRow("equal intervals")
        << "equal" << std::vector<double>{0, 10, 3} << 5 << std::vector<double>{0, 2, 4, 6, 8, 10};
    QTest::newRow("equal intervals of one value")
        << "equal" << std::vector<double>{4, 4} << 3 << std::vector<double>{4, 4};
    QTest::newRow("natural breaks of three clusters")
        << "jenks" << std::vector<double>{1, 2, 3, 10, 11, 12, 20, 21, 22} << 3
        << std::vector<double>{1, 10, 20, 22};
    QTest::newRow("natural breaks, an outlier alone")
        << "jenks" << std::vector<double>{1, 1.5, 2, 2.5, 3, 3.5, 100} << 2
        << std::vector<double>{1, 100, 100};
    QTest::newRow("no values") << "quantiles" << std::vector<double>{nan} << 5
                               << std::vector<double>{};
}

void MapClassesTest::limits()
{
    QFETCH(QString, method);
    QFETCH(std::vector<double>, values);
    QFETCH(int, classes);
    QFETCH(std::vector<double>, expected);
    const std::vector<double> got =
        method == QLatin1String("quantiles") ? ColourClasses::quantiles(values, classes)
        : method == QLatin1String("equal")   ? ColourClasses::equalIntervals(values, classes)
                                             : ColourClasses::naturalBreaks(values, classes);
    QCOMPARE(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        QVERIFY2(std::fabs(got[i] - expected[i]) < 1e-9,
                 qPrintable(QStringLiteral("limit %1: %2").arg(i).arg(got[i])));
}

void MapClassesTest::classOf()
{
    const std::vector<double> limits{1, 3, 5, 7, 9, 10};
    QCOMPARE(ColourClasses::classOf(limits, 1.0), 0);
    QCOMPARE(ColourClasses::classOf(limits, 2.9), 0);
    QCOMPARE(ColourClasses::classOf(limits, 3.0), 1);
    QCOMPARE(ColourClasses::classOf(limits, 9.0), 4);
    QCOMPARE(ColourClasses::classOf(limits, 10.0), 4); // the last class holds its upper limit
    QCOMPARE(ColourClasses::classOf(limits, -5.0), 0);
    QCOMPARE(ColourClasses::classOf(limits, 50.0), 4);
    QCOMPARE(ColourClasses::classOf(limits, std::numeric_limits<double>::quiet_NaN()), -1);
    QCOMPARE(ColourClasses::classOf({}, 1.0), -1);
}

void MapClassesTest::classColoursSpanTheScale()
{
    // A classed sequential scale runs from the scale's first colour to its last; every value of
    // a class takes the class's colour; missing stays grey.
    ColourScale continuous(1.0, 10.0);
    DataTable table;
    std::vector<std::vector<DataCell>> rows;
    table.columnNames = {QStringLiteral("v")};
    table.columnTypes = {ColumnType::Float};
    for (int v = 1; v <= 10; ++v)
        rows.push_back({DataCell{static_cast<float>(v), {}, ColumnType::Float}});
    table.setContent(table.columnNames, table.columnTypes, std::move(rows));
    const ColourScale classed = ColourScale::forColumn(table, 0, ColourClassing::Quantiles, 5);
    QVERIFY(classed.classed());
    QCOMPARE(classed.classes(), 5);
    QCOMPARE(classed.classColour(0), continuous.colourAt(0.0));
    QCOMPARE(classed.classColour(4), continuous.colourAt(1.0));
    QCOMPARE(classed.colourOf(3.0), classed.colourOf(4.9));
    QVERIFY(classed.colourOf(4.9) != classed.colourOf(5.0));
    QCOMPARE(classed.colourOf(std::numeric_limits<double>::quiet_NaN()),
             ColourScale::missingColour());
    // a class count outside 3 to 9 is brought within it
    QCOMPARE(ColourScale::forColumn(table, 0, ColourClassing::EqualIntervals, 20).classes(), 9);
    QVERIFY(!ColourScale::forColumn(table, 0, ColourClassing::Continuous, 5).classed());
}

void MapClassesTest::naturalBreaksOfManyValuesStayBounded()
{
    // 100,000 values in two clusters: the breaks still part them, from the bounded sample.
    std::vector<double> values;
    for (int i = 0; i < 50000; ++i) {
        values.push_back(i % 100);
        values.push_back(1000 + i % 100);
    }
    const std::vector<double> limits = ColourClasses::naturalBreaks(values, 2);
    QCOMPARE(limits.size(), size_t(3));
    QCOMPARE(limits.front(), 0.0);
    QVERIFY(limits[1] >= 99.0 && limits[1] <= 1000.0);
    QCOMPARE(limits.back(), 1099.0);
}

void MapClassesTest::emptiestCorner_data()
{
    QTest::addColumn<QList<int>>("filledCorners"); // 0 lower right, 1 lower left, 2 upper right,
                                                   // 3 upper left
    QTest::addColumn<int>("expected");
    QTest::newRow("all empty: lower right") << QList<int>{} << 0;
    QTest::newRow("lower right taken") << QList<int>{0} << 1;
    QTest::newRow("both lower corners taken") << QList<int>{0, 1} << 2;
    QTest::newRow("only the upper left free") << QList<int>{0, 1, 2} << 3;
}

void MapClassesTest::emptiestCorner()
{
    QFETCH(QList<int>, filledCorners);
    QFETCH(int, expected);
    constexpr int w = 1024;
    constexpr int h = 768;
    std::vector<uint8_t> rgba(size_t(w) * h * 4, 0);
    // an inset of 150 x 40 texels in each filled corner
    for (int corner : filledCorners) {
        const int x0 = corner == 0 || corner == 2 ? w - 160 : 10;
        const int y0 = corner < 2 ? 10 : h - 50;
        for (int y = y0; y < y0 + 40; ++y)
            for (int x = x0; x < x0 + 150; ++x)
                rgba[(size_t(y) * w + size_t(x)) * 4 + 3] = 255;
    }
    const std::array<float, 4> box = RegionFill::emptiestCorner(rgba, 338.0f, 62.0f);
    QCOMPARE(box[2] - box[0], 338.0f);
    QCOMPARE(box[3] - box[1], 62.0f);
    const bool right = box[2] > w / 2;
    const bool top = box[3] > h / 2;
    QCOMPARE(int(right ? 0 : 1) + (top ? 2 : 0), expected);
}

void MapClassesTest::uncoveredLandTurnsGrey()
{
    // Land without a region (opaque in the map picture, clear in the fill) takes the colour;
    // a region's texel and the sea keep theirs.
    std::vector<uint8_t> fill(3 * 4, 0);
    std::vector<uint8_t> land(3 * 4, 0);
    fill[0 * 4 + 3] = 255; // a region
    land[0 * 4 + 3] = 255;
    land[1 * 4 + 3] = 255; // land without a row
    land[2 * 4 + 3] = 128; // the map's antialiased coast
    QCOMPARE(RegionFill::paintUncovered(fill, land, QColor(150, 150, 150)), 1);
    QCOMPARE(fill[4 + 0], uint8_t(150));
    QCOMPARE(fill[4 + 3], uint8_t(255));
    QCOMPARE(fill[8 + 3], uint8_t(0));
    QCOMPARE(fill[0], uint8_t(0));
}

void MapClassesTest::proposedPlacesNeverOverlap()
{
    // Eight planes added one after another at the proposals: none overlaps another as the
    // camera sees it, and each stands within the view (a 60 degree field, 16:10).
    std::vector<PlanePose> planes{{-2.0f, 4.0f, -10.0f, 0.0f, 30.0f}};
    for (int added = 1; added < 8; ++added) {
        const Point3 place = ProposedPlace::next(planes, 0.0f, 30.0f, {0, 0, -10});
        const PlanePose pose{place.x, place.y, place.z, 0.0f, 30.0f};
        for (const PlanePose& other : planes)
            QVERIFY2(!ProposedPlace::overlap(pose, other),
                     qPrintable(QStringLiteral("plane %1 at %2, %3, %4")
                                    .arg(added)
                                    .arg(place.x)
                                    .arg(place.y)
                                    .arg(place.z)));
        for (const Point3& local : {Point3{-4, -3, 0}, Point3{0, 0, 0}}) {
            const Point3 corner = PlaneGeometry::localToWorld(pose, local);
            QVERIFY(std::fabs(corner.y / -corner.z) <= 0.578f);
            QVERIFY(std::fabs(corner.x / -corner.z) <= 0.578f * 1.6f);
        }
        QCOMPARE(place.x, std::round(place.x)); // whole numbers, as the fields take them
        planes.push_back(pose);
    }
}

QTEST_MAIN(MapClassesTest)
#include "tst_mapclasses.moc"
