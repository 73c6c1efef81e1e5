#include "TestSupport.h"

#include "data/DataTable.h"
#include "planes/BinBars.h"
#include "planes/GroupBins.h"
#include "planes/HistogramBins.h"
#include "planes/PlaneStyle.h"
#include "planes/planeBins.h"

#include <QApplication>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

constexpr float missing = std::numeric_limits<float>::quiet_NaN();

// A table of a text column "group" and a number column "value", one row per entry.
DataTable groupTable(const std::vector<std::pair<QString, float>>& rows)
{
    std::vector<std::vector<DataCell>> cells;
    for (const auto& [group, value] : rows) {
        DataCell text;
        text.type = ColumnType::String;
        text.text = group;
        DataCell number;
        number.type = ColumnType::Float;
        number.value = value;
        cells.push_back({text, number});
    }
    DataTable table;
    table.setContent({QStringLiteral("group"), QStringLiteral("value")},
                     {ColumnType::String, ColumnType::Float}, std::move(cells));
    return table;
}

DataTable numberTable(const std::vector<float>& values)
{
    std::vector<std::vector<DataCell>> cells;
    for (float v : values) {
        DataCell number;
        number.type = ColumnType::Float;
        number.value = v;
        cells.push_back({number});
    }
    DataTable table;
    table.setContent({QStringLiteral("value")}, {ColumnType::Float}, std::move(cells));
    return table;
}

std::vector<int> itemsOf(const RowItems& items)
{
    std::vector<int> result;
    for (int r = 0; r < items.rows; ++r)
        result.push_back(items.item(r));
    return result;
}

} // namespace

class BinLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void limits_data();
    void limits();
    void histogramRows();
    void groups_data();
    void groups();
    void tooManyGroups();
    void bars_data();
    void bars();
    void hitsAndBoxes();
    void pickedCounts();
};

void BinLayoutTest::limits_data()
{
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");
    QTest::addColumn<int>("asked");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("bins");

    QTest::newRow("tens") << 0.0 << 100.0 << 10 << 0.0 << 10.0 << 10;
    QTest::newRow("halves") << 0.3 << 9.7 << 20 << 0.0 << 0.5 << 20;
    // limits on round numbers: fewer bins than asked rather than odd limits
    QTest::newRow("fewer than asked") << 0.0 << 100.0 << 7 << 0.0 << 20.0 << 5;
    QTest::newRow("start below the lowest") << 13.0 << 87.0 << 10 << 10.0 << 10.0 << 8;
    QTest::newRow("both sides of zero") << -5.0 << 5.0 << 10 << -5.0 << 1.0 << 10;
    QTest::newRow("the highest in the last bin") << 0.0 << 99.0 << 10 << 0.0 << 10.0 << 10;
    QTest::newRow("default count") << 0.0 << 1000.0 << 0 << 0.0 << 50.0 << 20;
    QTest::newRow("count capped") << 0.0 << 1000.0 << 100000 << 0.0 << 5.0 << 200;
    QTest::newRow("one value") << 3.0 << 3.0 << 10 << 3.0 << 0.5 << 1;
    QTest::newRow("no values") << double(INFINITY) << double(-INFINITY) << 10 << 0.0 << 0.0 << 0;
}

void BinLayoutTest::limits()
{
    QFETCH(double, lowest);
    QFETCH(double, highest);
    QFETCH(int, asked);
    QFETCH(double, start);
    QFETCH(double, step);
    QFETCH(int, bins);
    double gotStart = -1;
    double gotStep = -1;
    int gotBins = -1;
    HistogramBins::limits(lowest, highest, asked, gotStart, gotStep, gotBins);
    QCOMPARE(gotBins, bins);
    QCOMPARE(gotStep, step);
    QCOMPARE(gotStart, start);
    if (bins > 0) {
        QVERIFY(gotStart <= lowest);
        QVERIFY(gotStart + gotStep * gotBins >= highest);
    }
}

void BinLayoutTest::histogramRows()
{
    // 0..10 in 10 bins of 1; the missing value is in no bin, 10 is in the last one
    const DataTable table = numberTable({1.0f, 2.5f, 2.0f, missing, 10.0f, 0.0f, 9.99f});
    const HistogramBins bins = HistogramBins::of(table, 0, 10);
    QCOMPARE(bins.binCount(), 10);
    QCOMPARE(bins.low(2), 2.0);
    QCOMPARE(bins.high(9), 10.0);
    QCOMPARE(itemsOf(bins.rows), (std::vector<int>{1, 2, 2, RowItems::none, 9, 0, 9}));
    QCOMPARE(bins.counts, (std::vector<int>{1, 1, 2, 0, 0, 0, 0, 0, 0, 2}));
    // a byte per row while the bins fit in one
    QVERIFY(!bins.rows.smallItems.empty());

    // a column of text, or one outside the table, has no bins and no row in one
    const DataTable text = groupTable({{QStringLiteral("a"), 1.0f}});
    QCOMPARE(HistogramBins::of(text, 0, 10).binCount(), 0);
    QCOMPARE(HistogramBins::of(text, 7, 10).binCount(), 0);
    QCOMPARE(itemsOf(HistogramBins::of(text, 0, 10).rows), (std::vector<int>{RowItems::none}));
}

void BinLayoutTest::groups_data()
{
    QTest::addColumn<int>("aggregate");
    QTest::addColumn<std::vector<double>>("values");

    // groups b, a, c in the order they first appear; a holds a missing value, c nothing else
    QTest::newRow("count") << int(Aggregate::Count) << std::vector<double>{2, 3, 1};
    QTest::newRow("sum") << int(Aggregate::Sum) << std::vector<double>{5, -1, 0};
    QTest::newRow("mean") << int(Aggregate::Mean)
                          << std::vector<double>{2.5, -0.5,
                                                 std::numeric_limits<double>::quiet_NaN()};
}

void BinLayoutTest::groups()
{
    QFETCH(int, aggregate);
    QFETCH(std::vector<double>, values);
    const DataTable table = groupTable({{QStringLiteral("b"), 2.0f},
                                        {QStringLiteral("a"), 1.0f},
                                        {QStringLiteral("b"), 3.0f},
                                        {QStringLiteral("a"), missing},
                                        {QStringLiteral("c"), missing},
                                        {QStringLiteral("a"), -2.0f}});
    const GroupBins groups = GroupBins::of(table, 0, 1, aggregate);
    QCOMPARE(groups.names,
             (std::vector<QString>{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    QCOMPARE(groups.counts, (std::vector<int>{2, 3, 1}));
    QCOMPARE(itemsOf(groups.rows), (std::vector<int>{0, 1, 0, 1, 2, 1}));
    QCOMPARE(groups.values.size(), values.size());
    for (std::size_t g = 0; g < values.size(); ++g) {
        if (std::isnan(values[g]))
            QVERIFY(std::isnan(groups.values[g]));
        else
            QCOMPARE(groups.values[g], values[g]);
    }
    // without a value column every aggregate counts
    QCOMPARE(GroupBins::of(table, 0, -1, aggregate).values, (std::vector<double>{2, 3, 1}));
}

void BinLayoutTest::tooManyGroups()
{
    std::vector<std::pair<QString, float>> rows;
    for (int r = 0; r < GroupBins::maxGroups + 50; ++r)
        rows.push_back({QString::number(r), 1.0f});
    const GroupBins groups = GroupBins::of(groupTable(rows), 0, -1, Aggregate::Count);
    // the walk stops one group past the limit, which is refused
    QCOMPARE(groups.groupCount(), GroupBins::maxGroups + 1);
}

void BinLayoutTest::bars_data()
{
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<bool>("logAxis");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<std::vector<double>>("ticks");

    QTest::newRow("counts") << std::vector<double>{3, 7, 0} << false << 0.0 << 8.0
                            << std::vector<double>{0, 2, 4, 6, 8};
    QTest::newRow("negative sums") << std::vector<double>{-30, 45} << false << -30.0 << 50.0
                                   << std::vector<double>{-20, 0, 20, 40};
    QTest::newRow("all zero") << std::vector<double>{0, 0} << false << 0.0 << 1.0
                              << std::vector<double>{0, 0.2, 0.4, 0.6, 0.8, 1};
    QTest::newRow("log") << std::vector<double>{1, 900, 0} << true << 0.5 << 1000.0
                         << std::vector<double>{1, 10, 100, 1000};
}

void BinLayoutTest::bars()
{
    QFETCH(std::vector<double>, values);
    QFETCH(bool, logAxis);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(std::vector<double>, ticks);
    const BinBars bars(values, logAxis);
    QCOMPARE(bars.axisLow(), low);
    QCOMPARE(bars.axisHigh(), high);
    const std::vector<double> got = bars.ticks();
    QCOMPARE(got.size(), ticks.size());
    for (std::size_t i = 0; i < ticks.size(); ++i)
        QVERIFY2(std::fabs(got[i] - ticks[i]) < 1e-9, qPrintable(QString::number(got[i])));
    // the bars fill the plot area side by side; each anchor is half way up its bar
    QCOMPARE(bars.barLeft(0), BinBars::left);
    QVERIFY(std::fabs(bars.barLeft(bars.count()) - BinBars::right) < 1e-6f);
    for (int b = 0; b < bars.count(); ++b) {
        const Point3 anchor = bars.anchor(b);
        QVERIFY(std::fabs(anchor.y - (bars.baseV() + bars.topV(b)) / 2) < 1e-6f);
        QVERIFY(anchor.x > bars.barLeft(b) && anchor.x < bars.barLeft(b + 1));
        QVERIFY(bars.topV(b) >= BinBars::bottom && bars.topV(b) <= BinBars::top);
    }
    // the largest value reaches as high as the axis says
    QVERIFY(bars.valueV(high) == BinBars::top);
    if (logAxis)
        QCOMPARE(bars.topV(2), bars.baseV()); // no height for no rows
}

void BinLayoutTest::hitsAndBoxes()
{
    const BinBars bars({4, 0, 2, std::numeric_limits<double>::quiet_NaN()}, false);
    const float middle = (bars.barLeft(2) + bars.barLeft(3)) / 2;
    // the whole column of the plot area over a bar hits it, short bar or not
    QCOMPARE(bars.hitTest(middle, BinBars::top - 0.01f), 2);
    QCOMPARE(bars.hitTest(bars.barLeft(1) + 0.001f, BinBars::bottom + 0.001f), 1);
    QCOMPARE(bars.hitTest(BinBars::left - 0.01f, 0.5f), -1);
    QCOMPARE(bars.hitTest(middle, BinBars::bottom - 0.01f), -1);
    QCOMPARE(bars.hitTest(BinBars::right, 0.5f), -1);
    // a box takes the bars that reach into it: a low box all bars but the one of no value, a
    // high one only the tallest
    QCOMPARE(bars.itemsIn(0, 0, 1, BinBars::bottom + 0.0001f), (std::vector<int>{0, 1, 2}));
    QCOMPARE(bars.itemsIn(1, BinBars::top - 0.01f, 0, BinBars::top), (std::vector<int>{0}));
    QCOMPARE(bars.itemsIn(middle, 0, middle, 1), (std::vector<int>{2}));
    QCOMPARE(bars.itemsIn(0, 0.99f, 1, 1), std::vector<int>{});
}

void BinLayoutTest::pickedCounts()
{
    const RowItems items = RowItems::listed({0, 2, 2, RowItems::none, 1, 2});
    QCOMPARE(planeBins::countsOf(items, 3, {1, 2, 3, 5}), (std::vector<int>{0, 0, 3}));
    // rows past the table and rows in no bar count nowhere
    QCOMPARE(planeBins::countsOf(items, 3, {0, 3, 4, 99, -1}), (std::vector<int>{1, 1, 0}));
    QCOMPARE(planeBins::countsOf(items, 3, {}), (std::vector<int>{0, 0, 0}));
}

PLEXIMA_TEST_MAIN(BinLayoutTest)
#include "tst_binlayout.moc"
