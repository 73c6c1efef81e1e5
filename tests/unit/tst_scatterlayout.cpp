/*
 * Tests how scatter plot data turns into axes, point positions, point sizes, vertex batches and
 * mouse hits. Data-driven cases first check the axis rules on bare numbers: tick steps, ranges,
 * the switch to a log scale and label texts. The later tests build small tables, make a layout
 * from them and compare what it reports with positions and sizes worked out by hand. Rows without
 * a usable value run through several tests, since such a row must neither get a point nor stretch
 * an axis.
 */
#include "TestSupport.h"

#include "data/DataTable.h"
#include "planes/ScatterLayout.h"

#include <QApplication>
#include <QtTest>
#include <cmath>
#include <limits>

namespace {

// NaN stands for an empty cell. It compares unequal even to itself, so the tests look for it with
// std::isnan and not with QCOMPARE.
constexpr float missing = std::numeric_limits<float>::quiet_NaN();
constexpr float infinite = std::numeric_limits<float>::infinity();

// Columns x, y and size of numbers, one row per entry.
DataTable pointTable(const std::vector<std::vector<float>>& rows)
{
    DataTable table = TestSupport::floatTable(rows);
    // Names and types are set for three columns, so each row passed in needs three entries, even
    // where a test ignores the size.
    table.columnNames = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("size")};
    table.columnTypes = {ColumnType::Float, ColumnType::Float, ColumnType::Float};
    return table;
}

// Tick labels written one after another with spaces between them.
QStringList ticks(const char* labels)
{
    // Empty parts are kept: a doubled space in the text would give an empty label and make the
    // comparison fail.
    return QString::fromLatin1(labels).split(QLatin1Char(' '));
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row; the others run once.
class ScatterLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void niceSteps_data();
    void niceSteps();
    void axes_data();
    void axes();
    void tickLabels_data();
    void tickLabels();
    void pointsWhereTheValuesSay();
    void rowsLeftOut_data();
    void rowsLeftOut();
    void sizesGrowWithTheValue();
    void verticesInBatches();
    void hits_data();
    void hits();
    void denserCloudsFainter();
};

void ScatterLayoutTest::niceSteps_data()
{
    QTest::addColumn<double>("span");
    QTest::addColumn<double>("step");

    // The expected step is the smallest of 1, 2 or 5 times a power of ten that covers the span in
    // at most six steps. Six units fit with a step of 1, while seven would need seven steps and so
    // go to 2. For 21, 21 / 6 = 3.5 goes up to 5. A span of 0 has no such step and gives 1.
    QTest::newRow("six units") << 6.0 << 1.0;
    QTest::newRow("seven units") << 7.0 << 2.0;
    QTest::newRow("fifty") << 50.0 << 10.0;
    QTest::newRow("twenty-one") << 21.0 << 5.0;
    QTest::newRow("a small span") << 0.03 << 0.005;
    QTest::newRow("billions") << 1.4e9 << 5e8;
    QTest::newRow("nothing") << 0.0 << 1.0;
}

void ScatterLayoutTest::niceSteps()
{
    QFETCH(double, span);
    QFETCH(double, step);
    QCOMPARE(ScatterAxis::niceStep(span, 6), step);
}

void ScatterLayoutTest::axes_data()
{
    QTest::addColumn<QList<float>>("values");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QStringList>("labels");

    // The values span 44, and 44 / 6 = 7.3 goes up to a step of 10. The ends then move outwards to
    // multiples of the step: 3 down to 0 and 47 up to 50.
    QTest::newRow("positive values from a round tick below")
        << QList<float>{3, 47, 12} << false << 0.0 << 50.0 << ticks("0 10 20 30 40 50");
    QTest::newRow("0 is a tick when the range spans it")
        << QList<float>{-3, 7} << false << -4.0 << 8.0 << ticks("-4 -2 0 2 4 6 8");
    QTest::newRow("fractions") << QList<float>{0.12f, 0.31f} << false << 0.1 << 0.35
                               << ticks("0.10 0.15 0.20 0.25 0.30 0.35");
    QTest::newRow("thousands as k")
        << QList<float>{0, 38000} << false << 0.0 << 40000.0 << ticks("0 10k 20k 30k 40k");
    QTest::newRow("millions with a decimal")
        << QList<float>{200000, 2900000} << false << 0.0 << 3000000.0
        << ticks("0 0.5M 1.0M 1.5M 2.0M 2.5M 3.0M");
    // The limit itself counts as linear: 1000 / 1 is exactly three decades, whereas 2500 / 2 =
    // 1250 in the next row is past it.
    QTest::newRow("exactly three decades stay linear")
        << QList<float>{1, 1000} << false << 0.0 << 1000.0 << ticks("0 200 400 600 800 1000");
    // On a log axis low and high are exponents, not values: 0 and 4 stand for 1 and 10000. The
    // ends go outwards to whole decades, so 2 starts at 1 and 2500 ends at 10k.
    QTest::newRow("more than three decades: log")
        << QList<float>{2, 2500} << true << 0.0 << 4.0 << ticks("1 10 100 1000 10k");
    QTest::newRow("county populations: log") << QList<float>{88, 10000000, 45000} << true << 1.0
                                             << 7.0 << ticks("10 100 1000 10k 100k 1M 10M");
    QTest::newRow("small values: log")
        << QList<float>{0.0005f, 2} << true << -4.0 << 1.0 << ticks("0.0001 0.001 0.01 0.1 1 10");
    // Twelve decades would need thirteen ticks; a step of two decades leaves seven.
    QTest::newRow("many decades: every other one")
        << QList<float>{1, 1e12f} << true << 0.0 << 12.0 << ticks("1 100 10k 1M 100M 10G 1000G");
    // Zero and negative values have no logarithm, so a single one rules out the log scale however
    // wide the range is.
    QTest::newRow("a zero keeps it linear") << QList<float>{0, 5, 1000000} << false << 0.0
                                            << 1000000.0 << ticks("0 0.2M 0.4M 0.6M 0.8M 1.0M");
    QTest::newRow("a negative value keeps it linear")
        << QList<float>{-1, 1000000} << false << -200000.0 << 1000000.0
        << ticks("-0.2M 0 0.2M 0.4M 0.6M 0.8M 1.0M");
    QTest::newRow("missing and infinite values do not count")
        << QList<float>{missing, 4, infinite, 9, -infinite} << false << 4.0 << 9.0
        << ticks("4 5 6 7 8 9");
    // A single value has a span of 0, which would leave nothing to divide by when placing it. The
    // axis is widened so that 50 lands in the middle of 44 to 56.
    QTest::newRow("one value: a range about it")
        << QList<float>{50} << false << 44.0 << 56.0 << ticks("44 46 48 50 52 54 56");
    QTest::newRow("only zeros") << QList<float>{0, 0} << false << -1.0 << 1.0
                                << ticks("-1.0 -0.5 0 0.5 1.0");
    QTest::newRow("no value at all")
        << QList<float>{missing} << false << 0.0 << 1.0 << ticks("0 0.2 0.4 0.6 0.8 1.0");
}

void ScatterLayoutTest::axes()
{
    QFETCH(QList<float>, values);
    QFETCH(bool, logarithmic);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QStringList, labels);

    const ScatterAxis axis = ScatterAxis::fromValues({values.begin(), values.end()});
    QCOMPARE(axis.logarithmic, logarithmic);
    // An absolute tolerance is used because several expected ends are 0, where QCOMPARE's relative
    // comparison of doubles would allow no rounding at all.
    QVERIFY2(std::fabs(axis.low - low) < 1e-9 && std::fabs(axis.high - high) < 1e-9,
             qPrintable(QStringLiteral("%1 to %2").arg(axis.low).arg(axis.high)));
    QCOMPARE(QStringList(axis.labels.begin(), axis.labels.end()), labels);
    QCOMPARE(axis.ticks.size(), axis.labels.size());
    // The first and last tick sit exactly on the ends of the axis. On a log axis this means that
    // the ticks are exponents as well.
    QCOMPARE(axis.ticks.front(), axis.low);
    QCOMPARE(axis.ticks.back(), axis.high);
    // every finite value lies within the axis
    for (const float v : values) {
        // A value that cannot be placed gives NaN instead of a share clamped to 0 or 1, which
        // would draw it on the frame.
        if (!std::isfinite(v))
            QVERIFY(std::isnan(axis.fraction(v)));
        else
            QVERIFY(axis.fraction(v) >= 0.0 && axis.fraction(v) <= 1.0);
    }
}

void ScatterLayoutTest::tickLabels_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("largest");
    QTest::addColumn<bool>("percent");
    QTest::addColumn<QString>("label");

    QTest::newRow("whole") << 40.0 << 10.0 << 50.0 << false << QStringLiteral("40");
    // The step sets the number of decimals: a step of 0.1 needs one, which also rounds off the
    // binary noise.
    QTest::newRow("tenths without float noise")
        << 0.30000000000000004 << 0.1 << 1.0 << false << QStringLiteral("0.3");
    QTest::newRow("negative") << -2.5 << 0.5 << 3.0 << false << QStringLiteral("-2.5");
    QTest::newRow("percent") << 25.0 << 5.0 << 30.0 << true << QStringLiteral("25%");
    QTest::newRow("below ten thousand in full")
        << 8000.0 << 2000.0 << 8000.0 << false << QStringLiteral("8000");
    // The largest value on the axis sets the unit and the step the decimals within it: 5e8 is
    // 0.5G, hence one decimal and 1.5G.
    QTest::newRow("billions") << 1.5e9 << 5e8 << 2e9 << false << QStringLiteral("1.5G");
    // Zero is written bare, without unit or decimals, whatever the other labels carry.
    QTest::newRow("zero on a k axis") << 0.0 << 10000.0 << 50000.0 << false << QStringLiteral("0");
}

void ScatterLayoutTest::tickLabels()
{
    QFETCH(double, value);
    QFETCH(double, step);
    QFETCH(double, largest);
    QFETCH(bool, percent);
    QFETCH(QString, label);
    QCOMPARE(ScatterAxis::tickLabel(value, step, largest, percent), label);
}

void ScatterLayoutTest::pointsWhereTheValuesSay()
{
    // x 0 to 50 and y 0 to 10 on linear axes: the values' share of the range across the frame
    const DataTable table = pointTable({{0, 0, 1}, {50, 10, 1}, {25, 2.5f, 1}, {10, 8, 1}});
    const ScatterLayout layout = ScatterLayout::make(table, 0, 1);
    // The shares expected below are worked out from these ends, so they are checked first. Row 2,
    // for example, lies at 25 / 50 = 0.5 across and 2.5 / 10 = 0.25 up.
    QCOMPARE(layout.x.high, 50.0);
    QCOMPARE(layout.y.high, 10.0);
    const float width = ScatterLayout::plotRight - ScatterLayout::plotLeft;
    const float height = ScatterLayout::plotTop - ScatterLayout::plotBottom;
    const struct
    {
        float u;
        float v;
    } expected[] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.25f}, {0.2f, 0.8f}};
    for (int row = 0; row < 4; ++row) {
        const Point3 p = layout.point(table, row);
        QVERIFY(std::fabs(p.x - (ScatterLayout::plotLeft + expected[row].u * width)) < 1e-6f);
        QVERIFY(std::fabs(p.y - (ScatterLayout::plotBottom + expected[row].v * height)) < 1e-6f);
    }
    // ticks stand where their values' points would
    for (size_t t = 0; t < layout.x.ticks.size(); ++t)
        QVERIFY(std::fabs(layout.xTickAt(t) -
                          layout.place(static_cast<float>(layout.x.ticks[t]), 0).x) < 1e-6f);
    QCOMPARE(layout.yTickAt(0), ScatterLayout::plotBottom);

    // on a log axis each decade takes the same room: 10, 100 and 1000 on 1 to 10k
    const DataTable wide = pointTable({{1, 1, 1}, {10, 1, 1}, {100, 1, 1}, {10000, 1, 1}});
    const ScatterLayout log = ScatterLayout::make(wide, 0, 1);
    QVERIFY(log.x.logarithmic);
    for (int row = 0; row < 4; ++row) {
        // The axis runs over four decades from exponent 0, so the share is log10(value) / 4: 10
        // lies at a quarter and 100 at the middle.
        const float expectedU =
            ScatterLayout::plotLeft + width * std::log10(wide.getValue(row, 0)) / 4.0f;
        QVERIFY(std::fabs(log.point(wide, row).x - expectedU) < 1e-6f);
    }
}

void ScatterLayoutTest::rowsLeftOut_data()
{
    QTest::addColumn<int>("sizeColumn");
    QTest::addColumn<QList<bool>>("placed");

    // rows: complete; x missing; y missing; x infinite; size missing
    QTest::newRow("without a size column")
        << ScatterLayout::noSize << QList<bool>{true, false, false, false, true};
    QTest::newRow("with a size column") << 2 << QList<bool>{true, false, false, false, false};
}

void ScatterLayoutTest::rowsLeftOut()
{
    QFETCH(int, sizeColumn);
    QFETCH(QList<bool>, placed);
    const DataTable table = pointTable(
        {{1, 2, 3}, {missing, 2, 3}, {1, missing, 3}, {infinite, 2, 3}, {4, 5, missing}});
    const ScatterLayout layout = ScatterLayout::make(table, 0, 1, sizeColumn);
    std::vector<float> xy;
    std::vector<ScatterLayout::Batch> batches;
    layout.vertices(table, xy, batches);
    // xy holds two floats per placed row, and rows left out take no room in it.
    QCOMPARE(static_cast<int>(xy.size() / 2), static_cast<int>(placed.count(true)));
    for (int row = 0; row < 5; ++row) {
        const Point3 p = layout.point(table, row);
        // One missing coordinate makes both NaN: row 1 has a y of 2, yet its point has no y
        // either.
        QCOMPARE(!std::isnan(p.x), placed[row]);
        QCOMPARE(!std::isnan(p.y), placed[row]);
    }
    // the axes span the rows that get a point: with the size column only row 0's x of 1 and
    // y of 2 are left, without it 1 to 4 and 2 to 5
    QCOMPARE(layout.x.low <= 1.0 && layout.x.high > 1.0, true);
    // Row 4 has no size, so with the size column its x of 4 must not widen the axis. Otherwise the
    // plot would keep room for a point that is never drawn.
    QCOMPARE(layout.x.high >= 4.0, sizeColumn == ScatterLayout::noSize);
    QCOMPARE(layout.y.high >= 5.0, sizeColumn == ScatterLayout::noSize);
}

void ScatterLayoutTest::sizesGrowWithTheValue()
{
    // size values 0, 25 and 100: areas in proportion above the smallest point
    const DataTable table = pointTable({{1, 1, 0}, {2, 2, 25}, {3, 3, 100}, {4, 4, missing}});
    const ScatterLayout layout = ScatterLayout::make(table, 0, 1, 2);
    QCOMPARE(layout.diameter(table, 0), ScatterLayout::smallestSize);
    QCOMPARE(layout.diameter(table, 2), ScatterLayout::largestSize);
    // The root makes the area, not the diameter, follow the value: 25 is a quarter of the range,
    // its root is 0.5, and 4 + 11 = 15.
    QCOMPARE(layout.diameter(table, 1), 15.0f); // 4 + 22 x sqrt(0.25)
    QVERIFY(std::isnan(layout.diameter(table, 3)));
    // without a size column every point has the size for the row count
    const ScatterLayout plain = ScatterLayout::make(table, 0, 1);
    // Row 3 has no size value, but with no size column chosen that does not matter and it is drawn
    // like the others.
    QCOMPARE(plain.diameter(table, 3), ScatterLayout::pointSizeFor(4));
    // one size value for all: the middle size
    const DataTable same = pointTable({{1, 1, 7}, {2, 2, 7}});
    QCOMPARE(ScatterLayout::make(same, 0, 1, 2).diameter(same, 0), 15.0f);
}

void ScatterLayoutTest::verticesInBatches()
{
    // the largest first, so that small points stay on top; rows of a size keep their order
    const DataTable table =
        pointTable({{1, 1, 0}, {2, 2, 100}, {3, 3, 0}, {4, 4, 100}, {5, 5, missing}, {6, 6, 25}});
    const ScatterLayout layout = ScatterLayout::make(table, 0, 1, 2);
    std::vector<float> xy;
    std::vector<ScatterLayout::Batch> batches;
    layout.vertices(table, xy, batches);
    QCOMPARE(batches.size(), size_t(3));
    QCOMPARE(batches[0].diameter, 26.0f);
    QCOMPARE(batches[1].diameter, 15.0f);
    QCOMPARE(batches[2].diameter, 4.0f);
    QList<float> order;
    for (size_t i = 0; i < xy.size(); i += 2)
        order << xy[i];
    QList<float> expected;
    // Rows 1 and 3 hold the largest size, row 5 the middle one, rows 0 and 2 the smallest. Row 4
    // has no size and is left out.
    for (const int row : {1, 3, 5, 0, 2})
        expected << layout.point(table, row).x;
    QCOMPARE(order, expected);
    QCOMPARE(batches[0].first, 0);
    QCOMPARE(batches[0].count, 2);
    // first counts vertices, not floats: the two batches before hold 2 + 1 points, so this one
    // starts at 3.
    QCOMPARE(batches[2].first, 3);
    QCOMPARE(batches[2].count, 2);

    // without a size column: one batch in row order
    const ScatterLayout plain = ScatterLayout::make(table, 0, 1);
    // The vectors still hold the earlier result, so vertices must replace their contents and not
    // append. Otherwise there would be more than one batch and xy[2] would belong to row 3.
    plain.vertices(table, xy, batches);
    QCOMPARE(batches.size(), size_t(1));
    QCOMPARE(batches[0].count, 6);
    QCOMPARE(xy[2], plain.point(table, 1).x);
}

void ScatterLayoutTest::hits_data()
{
    QTest::addColumn<float>("dx"); // pixels right of row 1's point
    QTest::addColumn<float>("dy"); // pixels above it
    QTest::addColumn<int>("sizeColumn");
    QTest::addColumn<int>("row");

    QTest::newRow("on the point") << 0.0f << 0.0f << ScatterLayout::noSize << 1;
    // The offset is sqrt(9 + 4) = 3.6 pixels long, so it stays within reach.
    QTest::newRow("within four pixels") << 3.0f << -2.0f << ScatterLayout::noSize << 1;
    QTest::newRow("beyond its reach") << 6.0f << 0.0f << ScatterLayout::noSize << -1;
    // Row 1 has the largest diameter, 26 pixels, and so a radius of 13: 12 pixels away hits and 14
    // misses.
    QTest::newRow("a large point reaches further") << 0.0f << 12.0f << 2 << 1;
    QTest::newRow("but not past its rim") << 0.0f << 14.0f << 2 << -1;
    // The 0 is not a size column here but a mark that makes hits() use its second table. The later
    // row is drawn last and lies on top, so it is the one to report.
    QTest::newRow("the same spot twice: the later row") << 0.0f << 0.0f << 0 << 3;
}

void ScatterLayoutTest::hits()
{
    QFETCH(float, dx);
    QFETCH(float, dy);
    QFETCH(int, sizeColumn);
    QFETCH(int, row);
    // row 1 is the largest point, at (50, 50); in the last case (sizeColumn 0) all are of one
    // size and row 3 lies on row 1
    DataTable table = pointTable({{0, 0, 0}, {50, 50, 100}, {100, 100, 0}, {0, 0, 0}});
    if (sizeColumn == 0)
        table = pointTable({{0, 0, 0}, {50, 50, 0}, {100, 100, 0}, {50, 50, 0}});
    const ScatterLayout layout =
        ScatterLayout::make(table, 0, 1, sizeColumn == 0 ? ScatterLayout::noSize : sizeColumn);
    const Point3 p = layout.point(table, 1);
    // The offsets are in pixels, while hitTest takes layout coordinates, hence the separate
    // divisors for width and height. A result of -1 means that no point is hit.
    QCOMPARE(layout.hitTest(table, p.x + dx / 1024.0f, p.y + dy / 768.0f), row);
}

void ScatterLayoutTest::denserCloudsFainter()
{
    float lastSize = 100.0f;
    float lastAlpha = 1.0f;
    for (const int rows : {10, 1000, 3218, 10000, 100000, 1000000}) {
        const float size = ScatterLayout::pointSizeFor(rows);
        const float alpha = ScatterLayout::alphaFor(rows);
        // Equal neighbours are allowed, since size and opacity may stop falling once they reach
        // their lower limits.
        QVERIFY(size <= lastSize && alpha <= lastAlpha);
        QVERIFY(size >= 3.0f && alpha >= 0.2f && alpha < 1.0f);
        lastSize = size;
        lastAlpha = alpha;
    }
}

// The class uses Q_OBJECT inside a .cpp, so the moc file has to be included after it. That include
// carries the name of the source file and must change with it.
PLEXIMA_TEST_MAIN(ScatterLayoutTest)
#include "tst_scatterlayout.moc"
