/*
 * Builds small in-memory tables and checks the bar geometry worked out from them: widths, gaps,
 * anchor points, labels, and which row a point hits. valueTable makes the data and layoutFor turns
 * it into a BarLayout, so the geometry tests share one starting point. The expected numbers
 * describe one frame: bars run from 0.05 to 0.945 across, stand on a base line at 0.12, and a full
 * bar is 0.83 high. Later tests hold BarPlaces, which answers for one row at a time, against the
 * complete list of anchors, and check BarOrder as a mapping between slots and rows in both
 * directions.
 */
#include "TestSupport.h"

#include "data/DataTable.h"
#include "planes/BarLayout.h"
#include "planes/BarOrder.h"
#include "planes/BarPlaces.h"

#include <QApplication>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace {

// A table of a name column, a short-name column and one value column of the given type.
DataTable valueTable(const QList<float>& values, int valueType = ColumnType::Float)
{
    DataTable table;
    std::vector<std::vector<DataCell>> records;
    // The value column has index 2. The tests pass that number on to the layout, the places and
    // the order, so a column added before it would shift what they read.
    table.columnNames = {QStringLiteral("name"), QStringLiteral("short"), QStringLiteral("value")};
    table.columnTypes = {ColumnType::String, ColumnType::String, valueType};
    for (int i = 0; i < values.size(); ++i) {
        DataCell name{0.0f, QStringLiteral("Row %1").arg(i), ColumnType::String};
        DataCell shortName{0.0f, QStringLiteral("R%1").arg(i), ColumnType::String};
        // The value goes in as a number with the column's own type and an empty text. A
        // not-a-number passed in therefore stays a numeric cell without a value, which is a
        // different case from a text cell in the same column.
        DataCell value{values[i], {}, valueType};
        records.push_back({name, shortName, value});
    }
    table.setContent(table.columnNames, table.columnTypes, std::move(records));
    return table;
}

// Fills in the three fields that depend on the data and leaves the margins at their defaults. Gap
// and width follow from the row count alone, so rows with text or a missing value count towards
// the width too.
BarLayout layoutFor(const DataTable& table)
{
    BarLayout layout;
    layout.barGap = BarLayout::gapFor(table.getRowCount());
    layout.barWidth = BarLayout::widthFor(table.getRowCount());
    layout.maxValue = BarLayout::maxValueOf(table, 2);
    return layout;
}

} // namespace

// Qt Test runs the private slots as tests. Where a slot has a partner ending in _data, that one
// runs first and the test is then repeated for each row it added.
class BarLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
    void gridLabels_data();
    void gridLabels();
    void labelHeightsAlternate();
    void hits_data();
    void hits();
    void unreadableValuesStayFinite();
    void missingValuesLeaveGaps();
    void manyRowsStillFitTheSpan_data();
    void manyRowsStillFitTheSpan();
    void placesMatchTheWholeWalk_data();
    void placesMatchTheWholeWalk();
    void order_data();
    void order();
};

void BarLayoutTest::geometry_data()
{
    // The values streamed into a row must follow the order and the exact types of these columns,
    // which is why the enum values below are cast to int. The names must match the QFETCH calls.
    QTest::addColumn<QList<float>>("values");
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("maxValue");
    QTest::addColumn<float>("barWidth");
    QTest::addColumn<QList<float>>("leftEdges");
    QTest::addColumn<QList<float>>("tops");

    // Four bars of 0.22 and three gaps of 0.005 make 0.895, the span from 0.05 to 0.945. The row
    // of 10 reaches 10/40 of 0.83, which is 0.2075, so its top is at 0.12 + 0.2075 = 0.3275.
    QTest::newRow("four rows") << QList<float>{10, 20, 40, 30} << int(ColumnType::Float) << 40.0f
                               << 0.22f << QList<float>{0.05f, 0.275f, 0.5f, 0.725f}
                               << QList<float>{0.3275f, 0.535f, 0.95f, 0.7425f};
    // A percent column is scaled by 100 and not by its largest value: 50 fills half of the 0.83
    // and ends at 0.535, although it is the highest bar here.
    QTest::newRow("percent column")
        << QList<float>{50, 20} << int(ColumnType::Percent) << 100.0f << 0.445f
        << QList<float>{0.05f, 0.5f} << QList<float>{0.535f, 0.286f};
    QTest::newRow("single row") << QList<float>{7} << int(ColumnType::Float) << 7.0f << 0.895f
                                << QList<float>{0.05f} << QList<float>{0.95f};
    // Nothing to scale by: flat bars on the base line, anchors there too.
    QTest::newRow("all zero") << QList<float>{0, 0} << int(ColumnType::Float) << 0.0f << 0.445f
                              << QList<float>{0.05f, 0.5f} << QList<float>{0.12f, 0.12f};
    // The maximum does not go below 0, so negative values have nothing to be scaled by and get the
    // same flat bars as zeros.
    QTest::newRow("all negative") << QList<float>{-5, -1} << int(ColumnType::Float) << 0.0f
                                  << 0.445f << QList<float>{0.05f, 0.5f}
                                  << QList<float>{0.12f, 0.12f};
    // Without rows the width is 0 and the anchor list is empty; a division by the row count must
    // not show up here as an infinity.
    QTest::newRow("no rows") << QList<float>{} << int(ColumnType::Float) << 0.0f << 0.0f
                             << QList<float>{} << QList<float>{};
}

void BarLayoutTest::geometry()
{
    QFETCH(QList<float>, values);
    QFETCH(int, type);
    QFETCH(float, maxValue);
    QFETCH(float, barWidth);
    QFETCH(QList<float>, leftEdges);
    QFETCH(QList<float>, tops);

    const DataTable table = valueTable(values, type);
    const BarLayout layout = layoutFor(table);
    QCOMPARE(layout.maxValue, maxValue);
    QVERIFY(std::abs(layout.barWidth - barWidth) < 1e-6f);

    const std::vector<Point3> anchors = layout.anchors(table, 2);
    QCOMPARE(static_cast<qsizetype>(anchors.size()), leftEdges.size());
    for (qsizetype i = 0; i < leftEdges.size(); ++i) {
        const Point3& p = anchors[static_cast<size_t>(i)];
        // An anchor's x is the middle of its bar, so half a width is taken off to get the left
        // edge. The tolerance allows for the rounding that builds up when widths and gaps are
        // added in floats.
        QVERIFY2(std::abs(p.x - layout.barWidth / 2 - leftEdges[i]) < 1e-5f,
                 qPrintable(QString::number(i)));
        // The anchor sits halfway up its bar.
        const float top = layout.bottomMargin + layout.barHeight(values[i]);
        QVERIFY2(std::abs(top - tops[i]) < 1e-5f, qPrintable(QString::number(i)));
        QVERIFY(std::abs(p.y - (layout.bottomMargin + top) / 2) < 1e-5f);
    }
    if (!anchors.empty()) {
        // The last bar ends at 0.945 whatever the count.
        QVERIFY(std::abs(anchors.back().x + layout.barWidth / 2 - 0.945f) < 1e-5f);
    }
}

void BarLayoutTest::gridLabels_data()
{
    QTest::addColumn<float>("maxValue");
    QTest::addColumn<QStringList>("labels"); // which = 1, 2, 3, 4: half, all, quarter, 3/4

    QTest::newRow("40") << 40.0f << QStringList{u"20"_s, u"40"_s, u"10"_s, u"30"_s};
    // gridLabel is given no column type: a maximum of exactly 100 is what brings the percent sign.
    QTest::newRow("percent") << 100.0f << QStringList{u"50%"_s, u"100%"_s, u"25%"_s, u"75%"_s};
    // The fractions are 3.95, 7.9, 1.975 and 5.925. They are cut off and not rounded, so the label
    // for half reads 3 and not 4.
    QTest::newRow("7.9 truncates") << 7.9f << QStringList{u"3"_s, u"7"_s, u"1"_s, u"5"_s};
    QTest::newRow("zero") << 0.0f << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s};
    QTest::newRow("below one") << 0.5f << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s};
    QTest::newRow("negative towards zero")
        << -7.9f << QStringList{u"-3"_s, u"-7"_s, u"-1"_s, u"-5"_s};
    // 2^43: every fraction is exact, and none fits a 32-bit integer.
    QTest::newRow("beyond int range") << 8796093022208.0f
                                      << QStringList{u"4398046511104"_s, u"8796093022208"_s,
                                                     u"2199023255552"_s, u"6597069766656"_s};
}

void BarLayoutTest::gridLabels()
{
    QFETCH(float, maxValue);
    QFETCH(QStringList, labels);
    for (int which = 1; which <= 4; ++which)
        QCOMPARE(BarLayout::gridLabel(maxValue, which), labels[which - 1]);
}

void BarLayoutTest::labelHeightsAlternate()
{
    // Even rows sit at 0.08 and odd rows at 0.1, so the names of neighbouring bars stand on two
    // different lines.
    const float expected[5] = {0.08f, 0.1f, 0.08f, 0.1f, 0.08f};
    for (int row = 0; row < 5; ++row)
        QCOMPARE(BarLayout::labelHeight(row), expected[row]);
}

void BarLayoutTest::hits_data()
{
    QTest::addColumn<float>("u");
    QTest::addColumn<float>("v");
    QTest::addColumn<int>("row");

    // Bars of 10, 20, 40, 30: left edges 0.05, 0.275, 0.5, 0.725, width 0.22.
    QTest::newRow("lower half of the third bar") << 0.6f << 0.2f << 2;
    // The third bar holds the maximum and so ends at 0.95; 0.94 is still inside it.
    QTest::newRow("near the top of the third bar") << 0.6f << 0.94f << 2;
    QTest::newRow("left edge counts") << 0.275f << 0.2f << 1;
    // The first bar ends at 0.3275, so 0.33 just misses it although the point lies within the
    // bar's width.
    QTest::newRow("just above the first bar") << 0.1f << 0.33f << -1;
    // The first bar ends at 0.05 + 0.22 = 0.27 and the second starts at 0.275; a point between
    // them belongs to neither.
    QTest::newRow("in the gap") << 0.272f << 0.2f << -1;
    QTest::newRow("below the base line") << 0.6f << 0.119f << -1;
    QTest::newRow("right of the last bar") << 0.946f << 0.2f << -1;
}

void BarLayoutTest::hits()
{
    QFETCH(float, u);
    QFETCH(float, v);
    QFETCH(int, row);
    const DataTable table = valueTable({10, 20, 40, 30});
    const BarLayout layout = layoutFor(table);
    QCOMPARE(layout.hitTest(layout.anchors(table, 2), u, v), row);
}

void BarLayoutTest::unreadableValuesStayFinite()
{
    // Numbers the reader may hand on (an infinity, not-a-number) and a short row without a value
    // cell: none of them may reach the drawing as a non-finite coordinate. Not-a-number is a
    // missing value: its place has no anchor, which the drawing and the links leave out.
    DataTable table = valueTable({std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN(), 8.0f, 1.0f});
    std::vector<std::vector<DataCell>> cells;
    for (int r = 0; r < table.getRowCount(); ++r)
        cells.push_back(table.getRow(r));
    // Cuts row 3 down to its name, so there is no cell at all at index 2. Code that reads a value
    // has to cope with a row shorter than the column list.
    cells[3].resize(1);
    table.setContent(table.columnNames, table.columnTypes, std::move(cells));
    const BarLayout layout = layoutFor(table);
    // The infinity is passed over as well as the not-a-number. Were it taken as the maximum, the
    // finite bars would all shrink to nothing.
    QCOMPARE(layout.maxValue, 8.0f);
    const std::vector<Point3> anchors = layout.anchors(table, 2);
    for (size_t r = 0; r < anchors.size(); ++r) {
        QVERIFY(std::isfinite(anchors[r].x));
        QCOMPARE(std::isfinite(anchors[r].y), r != 1);
    }
    // A row too short to have a value cell counts as 0: its bar has no height, so the middle of
    // the bar is the base line itself. Unlike the missing value in row 1, it keeps an anchor.
    QCOMPARE(layout.anchors(table, 2)[3].y, layout.bottomMargin);
    // With no rows at all nothing can be hit and the width stays finite.
    const DataTable empty = valueTable({});
    const BarLayout none = layoutFor(empty);
    QVERIFY(std::isfinite(none.barWidth));
    QCOMPARE(none.hitTest(none.anchors(empty, 2), 0.5f, 0.5f), -1);
}

void BarLayoutTest::missingValuesLeaveGaps()
{
    // A missing value keeps its place in the row of bars, a gap of a bar's width, but has no bar
    // and no anchor, so no dot and no link end; the gap is hit up to a full bar's height, so
    // hovering it can say what is missing.
    const float missing = std::numeric_limits<float>::quiet_NaN();
    const DataTable table = valueTable({10, missing, 40, missing});
    const BarLayout layout = layoutFor(table);
    QCOMPARE(layout.maxValue, 40.0f);
    const std::vector<Point3> anchors = layout.anchors(table, 2);
    // The same table with the two gaps filled in. The x positions must agree, as a missing value
    // takes up as much room as a bar.
    const BarLayout full = layoutFor(valueTable({10, 20, 40, 30}));
    const std::vector<Point3> fullAnchors = full.anchors(valueTable({10, 20, 40, 30}), 2);
    for (size_t r = 0; r < anchors.size(); ++r) {
        QCOMPARE(anchors[r].x, fullAnchors[r].x);
        QCOMPARE(std::isnan(anchors[r].y), r % 2 == 1);
    }
    const BarPlaces places(layout, std::make_shared<const DataTable>(table), 2);
    // QCOMPARE allows floats a small relative difference, but against 0 that leaves no room: the
    // height has to be exactly 0.
    QCOMPARE(places.barHeight(1), 0.0f);
    QCOMPARE(places.barLeft(2), fullAnchors[2].x - layout.barWidth / 2);
    const float gap = anchors[1].x;
    // The gap's area runs from the base line, which counts, up to 0.95. Row 0 has a real bar that
    // ends at 0.3275, so 0.5 is above it and hits nothing, while row 3 is a gap again and is hit
    // at 0.3. The layout and the places must give the same answers.
    for (const auto& [u, v, row] : {std::tuple{gap, 0.5f, 1},
                                    {gap, layout.bottomMargin, 1},
                                    {gap, 0.949f, 1},
                                    {gap, 0.951f, -1},
                                    {gap, 0.1f, -1},
                                    {anchors[0].x, 0.5f, -1},
                                    {anchors[3].x, 0.3f, 3}}) {
        QCOMPARE(layout.hitTest(anchors, u, v), row);
        QCOMPARE(places.hitTest(u, v), row);
    }
}

void BarLayoutTest::manyRowsStillFitTheSpan_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<float>("gap");
    // 179 bars have 178 gaps, together 0.89 of the 0.895 span, which leaves about 0.00003 for a
    // bar. With 180 bars the 179 gaps would use up the whole span.
    QTest::newRow("179 rows keep their gaps") << 179 << 0.005f;
    QTest::newRow("180 rows") << 180 << 0.0f;
    QTest::newRow("5000 rows") << 5000 << 0.0f;
}

void BarLayoutTest::manyRowsStillFitTheSpan()
{
    // Gaps of 0.005 leave no room for 180 bars or more: those stand side by side instead of
    // getting widths of 0 or below, which would draw them inside out and make them unpickable.
    QFETCH(int, rows);
    QFETCH(float, gap);
    QList<float> values;
    // The values run from 1 to 10 and start again, so no bar is flat. The lowest is a tenth of the
    // full height, 0.083, well above the point tested at the end.
    for (int i = 0; i < rows; ++i)
        values << static_cast<float>(1 + i % 10);
    const DataTable table = valueTable(values);
    const BarLayout layout = layoutFor(table);
    QCOMPARE(layout.barGap, gap);
    QVERIFY(layout.barWidth > 0.0f);
    const std::vector<Point3> anchors = layout.anchors(table, 2);
    // The tolerance is ten times wider than in geometry(), since up to 5000 widths are added one
    // after another and their rounding errors add up.
    QVERIFY(std::abs(anchors.back().x + layout.barWidth / 2 - 0.945f) < 1e-4f);
    const Point3& last = anchors.back();
    QCOMPARE(layout.hitTest(anchors, last.x, layout.bottomMargin + 0.001f), rows - 1);
}

void BarLayoutTest::placesMatchTheWholeWalk_data()
{
    QTest::addColumn<int>("rows");
    // Text sits in rows where r % textEvery is 1 and missing values where i % missingEvery is 2. A
    // textEvery of 1 or a missingEvery of 1 or 2 would match no row at all.
    QTest::addColumn<int>("textEvery");    // every k-th row holds text in the value column; 0: none
    QTest::addColumn<int>("missingEvery"); // every k-th row misses its value; 0: none
    QTest::newRow("gaps, one block") << 40 << 0 << 0;
    QTest::newRow("gaps, text rows") << 150 << 7 << 0;
    QTest::newRow("side by side, many blocks") << 3000 << 0 << 0;
    QTest::newRow("side by side, text rows") << 3000 << 5 << 0;
    QTest::newRow("gaps, text rows and missing values") << 150 << 7 << 4;
    QTest::newRow("side by side, missing values") << 3000 << 0 << 3;
}

void BarLayoutTest::placesMatchTheWholeWalk()
{
    // Places worked out from the kept sums must be the very floats the whole walk gives, or
    // highlights, dots and links would stand off their bars by a rounding step.
    QFETCH(int, rows);
    QFETCH(int, textEvery);
    QFETCH(int, missingEvery);
    QList<float> values;
    for (int i = 0; i < rows; ++i)
        values << (missingEvery > 0 && i % missingEvery == 2
                       ? std::numeric_limits<float>::quiet_NaN()
                       : static_cast<float>((i * 7919) % 1000) / 7.0f);
    DataTable table = valueTable(values);
    std::vector<std::vector<DataCell>> cells;
    for (int r = 0; r < rows; ++r) {
        cells.push_back(table.getRow(r));
        // Text goes in after the missing values and wins where both fall on one row: with 7 and 4,
        // row 22 is first made not-a-number and then becomes text.
        if (textEvery > 0 && r % textEvery == 1)
            cells.back()[2] = DataCell{0.0f, QStringLiteral("n/a"), ColumnType::String};
    }
    table.setContent(table.columnNames, table.columnTypes, std::move(cells));
    const auto shared = std::make_shared<const DataTable>(table);
    const BarLayout layout = layoutFor(table);
    const BarPlaces places(layout, shared, 2);
    const std::vector<Point3> anchors = layout.anchors(table, 2);

    QCOMPARE(places.rowCount(), rows);
    float left = layout.leftMargin; // the drawing's walk: text rows take no room
    for (int r = 0; r < rows; ++r) {
        const Point3 p = places.anchor(r);
        // The bytes are compared because QCOMPARE lets nearly equal floats pass, and because the
        // not-a-number in the anchor of a missing value is not equal to itself under ==.
        QCOMPARE(std::memcmp(&p, &anchors[size_t(r)], sizeof p), 0);
        // A row with a missing value still counts as having a bar here, since it keeps its place.
        // It is text that takes a row out.
        const bool bar = textEvery == 0 || r % textEvery != 1;
        QCOMPARE(places.hasBar(r), bar);
        if (bar) {
            QCOMPARE(places.barLeft(r), left);
            QCOMPARE(places.barHeight(r), layout.barHeight(table.getValue(r, 2)));
            // Width and gap are added one at a time, in this order. Float addition depends on
            // grouping, so adding their sum instead could end a rounding step away.
            left = left + layout.barWidth + layout.barGap;
        } else {
            QVERIFY(std::isnan(places.barLeft(r)));
        }
    }
    // One past the last row gives a not-a-number edge, and a negative row gives a default point;
    // neither may read outside the stored rows.
    QVERIFY(std::isnan(places.barLeft(rows)));
    QCOMPARE(places.anchor(-1), Point3{});

    // Every edge of every bar, and either side of it, hits what the hit test over all anchors hits.
    const float step = layout.barWidth * 0.5f;
    // Tables under 400 rows are checked row by row; 3000 rows are sampled at every seventh. Seven
    // shares no factor with the 3 and 5 used above, so the sample meets text rows and missing
    // values too.
    for (int r = 0; r < rows; r += std::max(1, rows / 400)) {
        for (const float u :
             {anchors[size_t(r)].x - step, std::nextafter(anchors[size_t(r)].x - step, 0.0f),
              anchors[size_t(r)].x, anchors[size_t(r)].x + step}) {
            for (const float v : {layout.bottomMargin, 0.2f, 0.5f, 0.94f}) {
                QCOMPARE(places.hitTest(u, v), layout.hitTest(anchors, u, v));
            }
        }
    }
    // Points outside the bars, on both outer ends, and one that is not a number, for which
    // comparisons are false. What counts is that both hit tests agree, whatever the answer.
    for (const float u :
         {-1.0f, 0.0f, 0.05f, 0.945f, 1.0f, std::numeric_limits<float>::quiet_NaN()})
        QCOMPARE(places.hitTest(u, 0.2f), layout.hitTest(anchors, u, 0.2f));
}

void BarLayoutTest::order_data()
{
    QTest::addColumn<QList<float>>("values");
    QTest::addColumn<int>("sort");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<QList<int>>("rows"); // slot by slot

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int file = BarSort::AsInFile;
    const int up = BarSort::Ascending;
    const int down = BarSort::Descending;
    QTest::newRow("ascending, ties in file order")
        << QList<float>{3, 1, 2, 1} << up << 0 << false << QList<int>{1, 3, 2, 0};
    // Descending is not the ascending order read backwards: that would give 2, 0, 3, 1 and turn
    // the equal values round as well.
    QTest::newRow("descending, ties in file order")
        << QList<float>{3, 1, 3, 1} << down << 0 << false << QList<int>{0, 2, 1, 3};
    QTest::newRow("missing values last, in file order")
        << QList<float>{nan, 2, nan, 1} << up << 0 << false << QList<int>{3, 1, 0, 2};
    // A count picks the rows by value first, here 9 and 5, and the sort then arranges just those.
    // With a count of 0 all rows are shown and missing values go to the end instead.
    QTest::newRow("the top leaves missing values out")
        << QList<float>{5, nan, 1, 9} << file << 2 << false << QList<int>{0, 3};
    QTest::newRow("top 2 as in the file")
        << QList<float>{5, 7, 1, 9} << file << 2 << false << QList<int>{1, 3};
    // The two smallest values are 1 in row 2 and 5 in row 0. Sorted downwards, row 0 comes first.
    QTest::newRow("bottom 2 descending")
        << QList<float>{5, 7, 1, 9} << down << 2 << true << QList<int>{0, 2};
    QTest::newRow("top ties go to the earlier row")
        << QList<float>{4, 4, 4} << file << 2 << false << QList<int>{0, 1};
    QTest::newRow("more than there are, missing left out")
        << QList<float>{2, nan, 1} << file << 10 << false << QList<int>{0, 2};
    QTest::newRow("negative values sort below zero")
        << QList<float>{-1, 0, -5, 2} << up << 0 << false << QList<int>{2, 0, 1, 3};
}

void BarLayoutTest::order()
{
    QFETCH(QList<float>, values);
    QFETCH(int, sort);
    QFETCH(int, count);
    QFETCH(bool, bottom);
    QFETCH(QList<int>, rows);
    PlaneStyle style;
    style.sort = sort;
    style.showCount = count;
    style.showBottom = bottom;
    const BarOrder order(valueTable(values), 2, style);
    // The data rows each set a sort or a count. One with neither would be a plain order and fail
    // here.
    QVERIFY(!order.isPlain());
    QCOMPARE(order.shownCount(), int(rows.size()));
    for (int slot = 0; slot < rows.size(); ++slot) {
        // rowAt and slotOf must undo each other, since one leads from a place on the plane to the
        // data and the other back.
        QCOMPARE(order.rowAt(slot), rows[slot]);
        QCOMPARE(order.slotOf(rows[slot]), slot);
    }
    // rows not shown have no slot
    for (int row = 0; row < values.size(); ++row)
        if (!rows.contains(row))
            QCOMPARE(order.slotOf(row), -1);
    QCOMPARE(order.rowAt(int(rows.size())), -1);
    // nothing chosen: the plain order, slot r is row r
    const BarOrder plain(valueTable(values), 2, PlaneStyle());
    QVERIFY(plain.isPlain());
    QCOMPARE(plain.slotOf(2), 2);
}

PLEXIMA_TEST_MAIN(BarLayoutTest)
#include "tst_barlayout.moc"
