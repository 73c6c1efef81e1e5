/*
 * Checks how PieLayout turns column sums into a pie: angles, percentages, label anchors, rim
 * vertices, hit tests and slice colours. A pie is made from the sums and their total, and its
 * slices follow one another round the circle from 0 to 360 degrees. Many tests share one pie with
 * sums 30 and 90, which has a quarter slice and a three-quarter slice. The colour tests replace
 * the random source by nextInSequence(), whose sequence and position are shared by the tests and
 * must be set before each use.
 */
#include "TestSupport.h"

#include "data/DataTable.h"
#include "planes/PieLayout.h"

#include <QApplication>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double pi = 3.14159265358979323846;

// The comparison is false for not-a-number, so such a result fails the test instead of slipping
// through.
bool near(float a, float b, float tolerance = 1e-5f)
{
    return std::abs(a - b) < tolerance;
}

// A generator that hands out the given values in turn, for predictable colours.
std::vector<int> sequence;
// Counts on across calls, so a test that sets a new sequence must also set this back to 0.
size_t position = 0;
int nextInSequence()
{
    // The remainder starts the sequence over when it is used up. It must not be empty, or this
    // divides by zero.
    const int value = sequence[position % sequence.size()];
    ++position;
    return value;
}

} // namespace

class PieLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void slices_data();
    void slices();
    void anchorsAtHalfRadius();
    void rimPoints_data();
    void rimPoints();
    void hits_data();
    void hits();
    void emptyPie_data();
    void emptyPie();
    void missingValuesCountInNoSum();
    void colourCounts_data();
    void colourCounts();
    void closeColoursMoveApart_data();
    void closeColoursMoveApart();
};

// Angles are sum / total x 360, so 30 of 120 spans 90 degrees. Steps are half the span in whole
// degrees, 45 here and 135 for the rest. Shares are percentages with six significant digits.
void PieLayoutTest::slices_data()
{
    QTest::addColumn<QList<float>>("sums");
    QTest::addColumn<QList<float>>("starts");
    QTest::addColumn<QList<float>>("ends");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<QStringList>("shares");

    QTest::newRow("30 and 90") << QList<float>{30, 90} << QList<float>{0, 90}
                               << QList<float>{90, 360} << QList<int>{45, 135}
                               << QStringList{u"25"_s, u"75"_s};
    QTest::newRow("one column") << QList<float>{12.5f} << QList<float>{0} << QList<float>{360}
                                << QList<int>{180} << QStringList{u"100"_s};
    QTest::newRow("thirds") << QList<float>{1, 1, 1} << QList<float>{0, 120, 240}
                            << QList<float>{120, 240, 360} << QList<int>{60, 60, 60}
                            << QStringList{u"33.3333"_s, u"33.3333"_s, u"33.3333"_s};
    // Under 2 degrees: no step, so no filled area.
    // Any total but 0 shares the circle out by sum / total, a negative one too.
    QTest::newRow("negative sums")
        << QList<float>{-30, -90} << QList<float>{0, 90} << QList<float>{90, 360}
        << QList<int>{45, 135} << QStringList{u"25"_s, u"75"_s};
    // 1 of 360 spans one degree, and 1 / 2 leaves 0 steps; the other slice has 359 / 2 = 179.
    QTest::newRow("thin slice") << QList<float>{1, 359} << QList<float>{0, 1}
                                << QList<float>{1, 360} << QList<int>{0, 179}
                                << QStringList{u"0.277778"_s, u"99.7222"_s};
}

void PieLayoutTest::slices()
{
    QFETCH(QList<float>, sums);
    QFETCH(QList<float>, starts);
    QFETCH(QList<float>, ends);
    QFETCH(QList<int>, steps);
    QFETCH(QStringList, shares);

    float total = 0;
    for (float s : sums)
        total += s;
    const PieLayout pie(std::vector<float>(sums.begin(), sums.end()), total);
    QVERIFY(!pie.isEmpty());
    for (int j = 0; j < sums.size(); ++j) {
        // Wider than the default tolerance, because neighbouring float values near 360 are already
        // about 0.00003 apart.
        QVERIFY2(near(pie.start(j), starts[j], 1e-4f), qPrintable(QString::number(j)));
        QVERIFY2(near(pie.end(j), ends[j], 1e-4f), qPrintable(QString::number(j)));
        QCOMPARE(pie.steps(j), steps[j]);
        QCOMPARE(pie.shareText(j), shares[j]);
    }
    // The last slice closes the circle exactly.
    QCOMPARE(pie.end(pie.sliceCount() - 1), 360.0f);
    // Whole degrees must close the circle as well: an end of 359.99 cut to 359 would leave a gap.
    QCOMPARE(pie.endDegrees(pie.sliceCount() - 1), 360);
}

void PieLayoutTest::anchorsAtHalfRadius()
{
    const PieLayout pie({30, 90}, 120);
    const std::vector<Point3> anchors = pie.anchors();
    QCOMPARE(anchors.size(), size_t(2));
    // The middle angles of the slices: (0 + 90) / 2 = 45 and (90 + 360) / 2 = 225. The offsets
    // differ across and up, as the pie is an ellipse in plane units; the first anchor is at about
    // (0.588, 0.617).
    const double r45 = 45 * pi / 180;
    const double r225 = 225 * pi / 180;
    QVERIFY(near(anchors[0].x, static_cast<float>(0.5 + 0.125 * std::cos(r45))));
    QVERIFY(near(anchors[0].y, static_cast<float>(0.5 + 0.165 * std::sin(r45))));
    QVERIFY(near(anchors[1].x, static_cast<float>(0.5 + 0.125 * std::cos(r225))));
    QVERIFY(near(anchors[1].y, static_cast<float>(0.5 + 0.165 * std::sin(r225))));
}

// Rim points lie 2 degrees apart from the start angle on. The two lists hold the degrees expected
// at the first and at the last rim points, and may overlap.
void PieLayoutTest::rimPoints_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QList<int>>("firstDegrees");
    QTest::addColumn<QList<int>>("lastDegrees");

    QTest::newRow("quarter") << 45 << 0 << 90 << QList<int>{0, 2, 4} << QList<int>{86, 88, 90};
    // The last step jumps straight to the end angle.
    QTest::newRow("odd end") << 45 << 0 << 91 << QList<int>{0, 2, 4} << QList<int>{86, 88, 91};
    // The only step runs from 10 straight to 13.
    QTest::newRow("one step") << 1 << 10 << 13 << QList<int>{10} << QList<int>{13};
    // Without a step there is a single rim point, at the start angle; the end angle 31 is not
    // reached.
    QTest::newRow("no step") << 0 << 30 << 31 << QList<int>{30} << QList<int>{30};
}

void PieLayoutTest::rimPoints()
{
    QFETCH(int, steps);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QList<int>, firstDegrees);
    QFETCH(QList<int>, lastDegrees);

    const std::vector<Point3> vertices = PieLayout::sliceVertices(steps, start, end);
    // Centre, steps + 1 rim points, centre.
    QCOMPARE(static_cast<int>(vertices.size()), steps + 3);
    const Point3 centre{0.5f, 0.5f, 0.0f};
    QCOMPARE(vertices.front(), centre);
    QCOMPARE(vertices.back(), centre);
    const auto rimAt = [&](size_t index, int degrees) {
        const Point3 expected = PieLayout::rim(static_cast<float>(degrees));
        return near(vertices[index].x, expected.x) && near(vertices[index].y, expected.y);
    };
    for (qsizetype i = 0; i < firstDegrees.size(); ++i)
        QVERIFY2(rimAt(static_cast<size_t>(1 + i), firstDegrees[i]),
                 qPrintable(QString::number(i)));
    // The very last vertex is the centre again, so the last rim point is the one before it.
    const size_t lastRim = vertices.size() - 2;
    for (qsizetype i = 0; i < lastDegrees.size(); ++i) {
        // Lines up the end of the list with the last rim point. For the quarter there are 48
        // vertices, lastRim is 46, and the three entries are checked at 44, 45 and 46.
        const size_t index = lastRim - static_cast<size_t>(lastDegrees.size() - 1 - i);
        QVERIFY2(rimAt(index, lastDegrees[i]), qPrintable(QString::number(index)));
    }
}

void PieLayoutTest::hits_data()
{
    QTest::addColumn<float>("u");
    QTest::addColumn<float>("v");
    QTest::addColumn<int>("slice");

    // Slice 0 spans 0 to 90 degrees, slice 1 the rest.
    QTest::newRow("upper right quarter") << 0.6f << 0.6f << 0;
    QTest::newRow("lower left") << 0.4f << 0.4f << 1;
    QTest::newRow("upper left") << 0.4f << 0.7f << 1;
    QTest::newRow("outside the pie") << 0.8f << 0.55f << -1;
    // 0.24 from the centre across, where the rim is at 0.25.
    QTest::newRow("just inside the rim") << 0.74f << 0.51f << 0;
    // A point level with the centre in either direction hits no slice, even inside the pie.
    QTest::newRow("on the horizontal axis") << 0.6f << 0.5f << -1;
    QTest::newRow("on the vertical axis") << 0.5f << 0.6f << -1;
    QTest::newRow("corner of the plane") << 0.0f << 0.0f << -1;
}

void PieLayoutTest::hits()
{
    QFETCH(float, u);
    QFETCH(float, v);
    QFETCH(int, slice);
    QCOMPARE(PieLayout({30, 90}, 120).hitTest(u, v), slice);
    // The same shares from negative sums make the same pie.
    QCOMPARE(PieLayout({-30, -90}, -120).hitTest(u, v), slice);
}

// A total of zero, infinity or not-a-number cannot be shared out, so the pie counts as empty.
void PieLayoutTest::emptyPie_data()
{
    QTest::addColumn<QList<float>>("sums");
    QTest::addColumn<float>("total");
    QTest::newRow("all zero") << QList<float>{0, 0, 0} << 0.0f;
    // The sums are not zero, but their total is, and the total decides.
    QTest::newRow("cancelling out") << QList<float>{5, -5} << 0.0f;
    QTest::newRow("infinite") << QList<float>{std::numeric_limits<float>::infinity(), 1}
                              << std::numeric_limits<float>::infinity();
    QTest::newRow("not a number") << QList<float>{std::numeric_limits<float>::quiet_NaN(), 1}
                                  << std::numeric_limits<float>::quiet_NaN();
}

void PieLayoutTest::emptyPie()
{
    QFETCH(QList<float>, sums);
    QFETCH(float, total);
    const PieLayout pie(std::vector<float>(sums.begin(), sums.end()), total);
    QVERIFY(pie.isEmpty());
    const Point3 centre{0.5f, 0.5f, 0.0f};
    for (int j = 0; j < pie.sliceCount(); ++j) {
        QCOMPARE(pie.anchor(j), centre);
        QCOMPARE(pie.shareText(j), QStringLiteral("0"));
        QCOMPARE(pie.steps(j), 0);
    }
    // Points that would hit a slice of a filled pie. None lies on an axis, where -1 would prove
    // nothing.
    for (const auto& [u, v] : {std::pair{0.6f, 0.6f}, {0.4f, 0.3f}, {0.45f, 0.7f}})
        QCOMPARE(pie.hitTest(u, v), -1);
}

void PieLayoutTest::missingValuesCountInNoSum()
{
    // Two columns with a missing value each: the sums are those of the values there, and a
    // column of nothing but missing values is an empty share, not a pie of not-a-number.
    const float missing = std::numeric_limits<float>::quiet_NaN();
    // The inner lists are rows. Read downwards, the columns give 10 + 20 = 30, 30 + 60 = 90 and no
    // value at all.
    const DataTable table = TestSupport::floatTable(
        {{10, missing, missing}, {missing, 30, missing}, {20, 60, missing}});
    std::vector<float> sums;
    float total = 0.0f;
    PieLayout::columnSums(table, {0, 1, 2}, sums, total);
    QCOMPARE(sums, (std::vector<float>{30, 90, 0}));
    QCOMPARE(total, 120.0f);
    const PieLayout pie(sums, total);
    QVERIFY(!pie.isEmpty());
    QCOMPARE(pie.shareText(0), u"25"_s);
    QCOMPARE(pie.shareText(1), u"75"_s);
    QCOMPARE(pie.shareText(2), u"0"_s);
}

// Colours come in groups of eight, (slices / 8 + 1) x 8 in whole numbers. 8 slices therefore
// already get 16, and there is always at least one colour more than slices.
void PieLayoutTest::colourCounts_data()
{
    QTest::addColumn<int>("slices");
    QTest::addColumn<int>("colours");
    QTest::newRow("1") << 1 << 8;
    QTest::newRow("7") << 7 << 8;
    QTest::newRow("8") << 8 << 16;
    QTest::newRow("15") << 15 << 16;
    QTest::newRow("16") << 16 << 24;
}

void PieLayoutTest::colourCounts()
{
    QFETCH(int, slices);
    QFETCH(int, colours);
    // Neighbours are far enough apart that no pair is moved. Three groups need six draws, so the
    // third group starts again with 10 and 200.
    sequence = {10, 200, 60, 250};
    position = 0;
    const std::vector<QColor> made = PieLayout::colours(slices, nextInSequence);
    QCOMPARE(static_cast<int>(made.size()), colours);
    // Each group draws its own pair; its first and last colours are greys.
    for (size_t g = 0; g < made.size() / 8; ++g) {
        const int a = sequence[(2 * g) % sequence.size()];
        const int b = sequence[(2 * g + 1) % sequence.size()];
        QCOMPARE(made[8 * g], QColor(a, a, a));
        // Each channel is either a or b. In the indexes checked here the bits of the index choose
        // b: 5 is 101 in binary, so red and blue are b and green is a.
        QCOMPARE(made[8 * g + 1], QColor(a, a, b));
        QCOMPARE(made[8 * g + 5], QColor(b, a, b));
        QCOMPARE(made[8 * g + 7], QColor(b, b, b));
    }
}

// When the second value is less than 20 from the first it moves by 100, upwards for dark values
// and downwards for light ones: 110 becomes 210, 190 becomes 90.
void PieLayoutTest::closeColoursMoveApart_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("moved");
    QTest::newRow("dark pair") << 100 << 110 << 210;
    QTest::newRow("light pair") << 200 << 190 << 90;
    QTest::newRow("equal at the split") << 130 << 130 << 230;
    // A distance of exactly 20 is enough, so 120 stays.
    QTest::newRow("just far enough") << 100 << 120 << 120;
    // 300 is taken modulo 255, which gives 45, equal to the second value; that one then moves to
    // 145.
    QTest::newRow("values above 254 wrap") << 300 << 45 << 145;
}

void PieLayoutTest::closeColoursMoveApart()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, moved);
    sequence = {a, b};
    position = 0;
    const std::vector<QColor> made = PieLayout::colours(1, nextInSequence);
    // The last colour of a group is made of the second value alone, so it shows where that value
    // ended up.
    QCOMPARE(made[7], QColor(moved, moved, moved));
    QVERIFY(moved >= 0 && moved <= 254);
}

// A class with Q_OBJECT in a .cpp file needs its moc output included after the class, as done
// below.
PLEXIMA_TEST_MAIN(PieLayoutTest)
#include "tst_pielayout.moc"
