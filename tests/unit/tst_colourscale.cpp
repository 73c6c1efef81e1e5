/*
 * Checks how numbers become colours and how round tick values and their labels are chosen. A
 * ColourScale is made from a low and a high end, or from a table column, and the two ends decide
 * its kind: diverging if they lie on either side of 0, otherwise sequential. Fixed colours are
 * compared at a few values, while the lightness tests walk the range in hundredths and rely on
 * luminance to put colours in order. RoundTicks is tested with plain numbers and needs no table.
 */
#include "TestSupport.h"

#include "data/DataTable.h"
#include "planes/ColourScale.h"
#include "planes/RoundTicks.h"

#include <QtTest>
#include <cmath>
#include <limits>

namespace {

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double luminance(const QColor& c)
{
    // Undoes the sRGB curve before the channels are weighted, as the stored values are not
    // proportional to light. The weights add up to 1, so a grey keeps its linear value: 247 of 255
    // comes to about 0.93.
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

const double missing = std::numeric_limits<double>::quiet_NaN();

} // namespace

// The tests share no state: each builds its own scale or calls static functions, so their order
// does not matter.
class ColourScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void colours_data();
    void colours();
    void sequentialLightnessRises();
    void divergingIsLightInTheMiddle();
    void columnRange();
    void ticks_data();
    void ticks();
    void labels_data();
    void labels();
};

void ColourScaleTest::colours_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QColor>("colour");

    const int seq = int(ColourScale::Kind::Sequential);
    const int div = int(ColourScale::Kind::Diverging);
    // the table's own control points at the ends and the middle
    QTest::newRow("sequential low") << 2.0 << 12.0 << 2.0 << seq << QColor(68, 1, 84);
    // 7 lies halfway between 2 and 12, so it gets the colour at the middle of the table.
    QTest::newRow("sequential middle") << 2.0 << 12.0 << 7.0 << seq << QColor(33, 145, 140);
    QTest::newRow("sequential high") << 2.0 << 12.0 << 12.0 << seq << QColor(253, 231, 37);
    // halfway between two control points
    QTest::newRow("between points") << 0.0 << 1.0 << 0.05 << seq << QColor(70, 19, 101);
    // A finite value outside the range takes the colour of the nearer end. An infinity is not
    // treated this way and gets the missing colour, as the last row shows.
    QTest::newRow("below the range is clamped") << 2.0 << 12.0 << -5.0 << seq << QColor(68, 1, 84);
    QTest::newRow("all negative stays sequential")
        << -10.0 << -2.0 << -2.0 << seq << QColor(253, 231, 37);
    // An end at exactly 0 does not make a scale diverging; there have to be values on both sides.
    QTest::newRow("zero at the low end stays sequential")
        << 0.0 << 5.0 << 0.0 << seq << QColor(68, 1, 84);
    QTest::newRow("diverging zero is the light middle")
        << -3.0 << 9.0 << 0.0 << div << QColor(247, 247, 247);
    QTest::newRow("diverging top") << -3.0 << 9.0 << 9.0 << div << QColor(103, 0, 31);
    // the shorter side reaches only part of the way to its end
    QTest::newRow("diverging short side") << -3.0 << 9.0 << -3.0 << div << QColor(167, 208, 228);
    // With equal ends there is no width to divide by; the value gets the middle colour.
    QTest::newRow("one value") << 4.0 << 4.0 << 4.0 << seq << QColor(33, 145, 140);
    QTest::newRow("missing") << 2.0 << 12.0 << missing << seq << ColourScale::missingColour();
    QTest::newRow("infinite") << 2.0 << 12.0 << std::numeric_limits<double>::infinity() << seq
                              << ColourScale::missingColour();
}

void ColourScaleTest::colours()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, value);
    QFETCH(int, kind);
    QFETCH(QColor, colour);

    const ColourScale scale(low, high);
    QCOMPARE(int(scale.kind()), kind);
    QCOMPARE(scale.colourOf(value), colour);
}

void ColourScaleTest::sequentialLightnessRises()
{
    // Ordered values read as ordered lightness, also to a reader who sees no hue.
    const ColourScale scale(0.0, 1.0);
    // Starts below any possible luminance, so that the first colour passes even if it were black.
    double previous = -1.0;
    for (int i = 0; i <= 100; ++i) {
        const double l = luminance(scale.colourOf(i / 100.0));
        QVERIFY2(l > previous, qPrintable(QStringLiteral("at %1").arg(i)));
        previous = l;
    }
}

void ColourScaleTest::divergingIsLightInTheMiddle()
{
    // Either side darkens steadily away from 0.
    const ColourScale scale(-1.0, 1.0);
    for (int i = 1; i <= 100; ++i) {
        const double step = i / 100.0;
        const double before = (i - 1) / 100.0;
        // The comparison is strict, so two neighbouring steps with the same lightness fail. At i =
        // 1 the step before is 0 itself, which makes the middle the lightest point of both sides.
        QVERIFY(luminance(scale.colourOf(step)) < luminance(scale.colourOf(before)));
        QVERIFY(luminance(scale.colourOf(-step)) < luminance(scale.colourOf(-before)));
    }
}

void ColourScaleTest::columnRange()
{
    // Missing values and text cells take no part in the range.
    DataTable table = TestSupport::floatTable({{3.0f}, {float(missing)}, {-1.5f}, {7.0f}});
    const ColourScale scale = ColourScale::forColumn(table, 0);
    QVERIFY(scale.hasValues());
    QCOMPARE(scale.low(), -1.5);
    QCOMPARE(scale.high(), 7.0);
    QCOMPARE(scale.kind(), ColourScale::Kind::Diverging);
    QCOMPARE(scale.colourOf(table.getValue(1, 0)), ColourScale::missingColour());

    // a column without a single number colours everything as missing
    const ColourScale none = ColourScale::forColumn(TestSupport::floatTable({{float(missing)}}), 0);
    QVERIFY(!none.hasValues());
    QCOMPARE(none.colourOf(1.0), ColourScale::missingColour());
    QVERIFY(none.ticks().empty());
    // The table has a single column, so index 5 does not exist. It yields a scale without values
    // and not a failure.
    QVERIFY(!ColourScale::forColumn(table, 5).hasValues());
}

void ColourScaleTest::ticks_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QList<double>>("ticks");
    QTest::addColumn<double>("roundUp");

    // 97 over 5 steps is 19.4, which becomes a round step of 20. Ticks are the multiples inside
    // the range, so they stop at 80, and roundUp gives the next multiple, 100.
    QTest::newRow("0 to 97") << 0.0 << 97.0 << 5 << QList<double>{0, 20, 40, 60, 80} << 100.0;
    QTest::newRow("0 to 100 exactly")
        << 0.0 << 100.0 << 5 << QList<double>{0, 20, 40, 60, 80, 100} << 100.0;
    // Ticks are multiples of the step and are not counted from the low end: the step is 2, so the
    // first one is -2 and not -3, and 0 is among them.
    QTest::newRow("across zero") << -3.0 << 7.0 << 5 << QList<double>{-2, 0, 2, 4, 6} << 8.0;
    QTest::newRow("fractions") << 0.013 << 0.87 << 5 << QList<double>{0.2, 0.4, 0.6, 0.8} << 1.0;
    QTest::newRow("fives") << 2.5 << 21.0 << 4 << QList<double>{5, 10, 15, 20} << 25.0;
    QTest::newRow("large") << 0.0 << 7.9e6 << 4 << QList<double>{0, 2e6, 4e6, 6e6} << 8e6;
    // A range without width has one tick, the value itself. With an infinite end there are no
    // ticks, and roundUp hands the end back as it came.
    QTest::newRow("one value") << 4.0 << 4.0 << 4 << QList<double>{4} << 4.0;
    QTest::newRow("not finite") << 0.0 << std::numeric_limits<double>::infinity() << 4
                                << QList<double>{} << std::numeric_limits<double>::infinity();
}

void ColourScaleTest::ticks()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, steps);
    QFETCH(QList<double>, ticks);
    QFETCH(double, roundUp);

    const std::vector<double> got = RoundTicks::within(low, high, steps);
    QCOMPARE(QList<double>(got.begin(), got.end()), ticks);
    QCOMPARE(RoundTicks::roundUp(low, high, steps), roundUp);
}

void ColourScaleTest::labels_data()
{
    // The step is passed along because it sets the number of decimals, so that labels on one scale
    // match.
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("label");

    QTest::newRow("zero") << 0.0 << 20.0 << QStringLiteral("0");
    QTest::newRow("whole") << 40.0 << 20.0 << QStringLiteral("40");
    // The shortening starts at millions; thousands are written out in full.
    QTest::newRow("thousands stay whole") << 1500.0 << 500.0 << QStringLiteral("1500");
    QTest::newRow("quarters") << 0.25 << 0.05 << QStringLiteral("0.25");
    QTest::newRow("step decides the decimals") << 0.4 << 0.2 << QStringLiteral("0.4");
    QTest::newRow("negative") << -2.0 << 2.0 << QStringLiteral("-2");
    QTest::newRow("millions") << 4e6 << 2e6 << QStringLiteral("4M");
    // Decimals are counted after scaling: a step of 500000 is 0.5 in millions and needs one,
    // whereas the step of 2 million above needs none.
    QTest::newRow("half millions") << 2.5e6 << 5e5 << QStringLiteral("2.5M");
    QTest::newRow("billions") << 3e9 << 1e9 << QStringLiteral("3G");
}

void ColourScaleTest::labels()
{
    QFETCH(double, value);
    QFETCH(double, step);
    QFETCH(QString, label);
    QCOMPARE(RoundTicks::label(value, step), label);
}

PLEXIMA_TEST_MAIN(ColourScaleTest)
#include "tst_colourscale.moc"
