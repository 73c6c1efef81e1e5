#include "planes/PlaneStyle.h"
#include "planes/ScatterDensity.h"

#include <QtTest>

#include <cmath>

class ScatterDensityTest : public QObject
{
    Q_OBJECT

private slots:
    void shades_data();
    void shades();
    void counts();
    void logScale();
    void picture();
    void legend_data();
    void legend();
};

void ScatterDensityTest::shades_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("coloured");
    QTest::addColumn<bool>("shaded");
    QTest::newRow("auto, few") << int(PointDensity::Auto) << 50 << false << false;
    QTest::newRow("auto, 100,000") << int(PointDensity::Auto) << 100000 << false << false;
    QTest::newRow("auto, 100,001") << int(PointDensity::Auto) << 100001 << false << true;
    QTest::newRow("auto, many, coloured") << int(PointDensity::Auto) << 1000000 << true << false;
    QTest::newRow("on, few") << int(PointDensity::Shaded) << 3 << false << true;
    QTest::newRow("on, coloured") << int(PointDensity::Shaded) << 3 << true << true;
    QTest::newRow("off, many") << int(PointDensity::Points) << 1000000 << false << false;
}

void ScatterDensityTest::shades()
{
    QFETCH(int, choice);
    QFETCH(int, points);
    QFETCH(bool, coloured);
    QFETCH(bool, shaded);
    QCOMPARE(ScatterDensity::shades(choice, points, coloured), shaded);
}

void ScatterDensityTest::counts()
{
    ScatterDensity density(20, 10);
    QCOMPARE(density.most(), 0);
    QCOMPARE(density.touched().width, 0);
    // a 1-pixel point counts in its own pixel; three on one pixel count three
    for (int i = 0; i < 3; ++i)
        density.add(5.5f, 5.5f, 1.0f);
    QCOMPARE(density.countAt(5, 5), 3);
    QCOMPARE(density.countAt(6, 5), 0);
    // a 3-pixel disc covers a cross of five pixels at least half
    density.add(10.5f, 5.5f, 3.0f);
    QCOMPARE(density.countAt(10, 5), 1);
    QCOMPARE(density.countAt(11, 5), 1);
    QCOMPARE(density.countAt(10, 6), 1);
    QCOMPARE(density.most(), 3);
    const ScatterSplat::Box box = density.touched();
    QCOMPARE(box.x, 5);
    QCOMPARE(box.y, 4);
    QCOMPARE(box.x + box.width, 12);
    QCOMPARE(box.y + box.height, 7);
    // off the picture and not placed: nothing
    density.add(-50.0f, 5.0f, 3.0f);
    density.add(std::nanf(""), 5.0f, 3.0f);
    density.add(19.5f, 9.5f, 3.0f); // cut at the corner
    QCOMPARE(density.countAt(19, 9), 1);
    QCOMPARE(density.most(), 3);
}

void ScatterDensityTest::logScale()
{
    ScatterDensity density(4, 4);
    for (int i = 0; i < 100; ++i)
        density.add(0.5f, 0.5f, 1.0f);
    density.add(2.5f, 2.5f, 1.0f);
    QVERIFY(std::isnan(density.position(0)));
    QCOMPARE(density.position(1), 0.0);
    QCOMPARE(density.position(10), 0.5);
    QCOMPARE(density.position(100), 1.0);
    // a plot whose every pixel holds one point stands at the top of the scale
    ScatterDensity single(4, 4);
    single.add(1.5f, 1.5f, 1.0f);
    QCOMPARE(single.position(1), 1.0);
}

void ScatterDensityTest::picture()
{
    ScatterDensity density(3, 1);
    for (int i = 0; i < 9; ++i)
        density.add(0.5f, 0.5f, 1.0f);
    density.add(2.5f, 0.5f, 1.0f);
    const std::vector<std::uint8_t> rgba = density.rgba({0, 0, 3, 1});
    QCOMPARE(rgba.size(), std::size_t(12));
    // the most is the scale's yellow end, one point its dark violet end, none clear
    QVERIFY(rgba[0] > 200 && rgba[1] > 200 && rgba[2] < 100);
    QCOMPARE(int(rgba[3]), 255);
    QCOMPARE(int(rgba[7]), 0);
    QVERIFY(rgba[8] < 100 && rgba[10] > rgba[9]);
    QCOMPARE(int(rgba[11]), 255);
}

void ScatterDensityTest::legend_data()
{
    QTest::addColumn<int>("most");
    QTest::addColumn<std::vector<int>>("marks");
    QTest::newRow("one") << 1 << std::vector<int>{1};
    QTest::newRow("nine") << 9 << std::vector<int>{1};
    QTest::newRow("ten") << 10 << std::vector<int>{1, 10};
    QTest::newRow("4,321") << 4321 << std::vector<int>{1, 10, 100, 1000};
}

void ScatterDensityTest::legend()
{
    QFETCH(int, most);
    QFETCH(std::vector<int>, marks);
    QCOMPARE(ScatterDensity::legendCounts(most), marks);
}

QTEST_APPLESS_MAIN(ScatterDensityTest)
#include "tst_scatterdensity.moc"
