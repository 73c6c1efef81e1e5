#include "TestSupport.h"

#include "planes/ScatterSplat.h"

#include <QApplication>
#include <QtTest>
#include <cmath>

namespace {

// The pixels a splat covers at all, as "x,y" texts.
QStringList covered(const ScatterSplat& splat)
{
    QStringList pixels;
    for (int y = 0; y < splat.height(); ++y)
        for (int x = 0; x < splat.width(); ++x)
            if (splat.clearAt(x, y) < 1.0f)
                pixels << QStringLiteral("%1,%2").arg(x).arg(y);
    return pixels;
}

// Pixels written "x,y" one after another, with spaces between them.
QStringList pixelList(const char* list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

class ScatterSplatTest : public QObject
{
    Q_OBJECT

private slots:
    void discs_data();
    void discs();
    void overlapsAddUp();
    void orderDoesNotMatter();
    void cutAtTheEdges();
    void bytes();
    void colours_data();
    void colours();
};

void ScatterSplatTest::discs_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<float>("diameter");
    QTest::addColumn<QStringList>("pixels");
    QTest::addColumn<QStringList>("solid"); // wholly covered

    QTest::newRow("one pixel") << 4.5f << 4.5f << 1.0f << pixelList("4,4") << pixelList("4,4");
    QTest::newRow("taken to the nearest pixel centre")
        << 4.9f << 4.1f << 1.0f << pixelList("4,4") << pixelList("4,4");
    // three wide: the middle and its four neighbours whole, the corners in part
    QTest::newRow("three pixels") << 4.5f << 4.5f << 3.0f
                                  << pixelList("3,3 4,3 5,3 3,4 4,4 5,4 3,5 4,5 5,5")
                                  << pixelList("4,3 3,4 4,4 5,4 4,5");
    // an even diameter centres on the nearest pixel corner, (5, 5) here; a disc two pixels wide
    // covers the four pixels about it in part
    QTest::newRow("two pixels on a corner")
        << 5.2f << 4.8f << 2.0f << pixelList("4,4 5,4 4,5 5,5") << pixelList("");
}

void ScatterSplatTest::discs()
{
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(float, diameter);
    QFETCH(QStringList, pixels);
    QFETCH(QStringList, solid);
    ScatterSplat splat(10, 10);
    splat.add(x, y, diameter, 1.0f);
    QCOMPARE(covered(splat), pixels);
    for (const QString& p : pixels) {
        const int px = p.section(QLatin1Char(','), 0, 0).toInt();
        const int py = p.section(QLatin1Char(','), 1, 1).toInt();
        QCOMPARE(splat.clearAt(px, py) == 0.0f, solid.contains(p));
    }
}

void ScatterSplatTest::overlapsAddUp()
{
    // three points of opacity 0.4 on one spot leave 0.6^3 of the ground showing, as blending
    // them one after another does
    ScatterSplat splat(8, 8);
    for (int i = 0; i < 3; ++i)
        splat.add(3.5f, 3.5f, 1.0f, 0.4f);
    QVERIFY(std::fabs(splat.clearAt(3, 3) - 0.216f) < 1e-6f);
    QCOMPARE(splat.clearAt(2, 3), 1.0f);
    // a large disc is round: its square's corners stay clear, its middle is covered
    splat.add(3.5f, 3.5f, 7.0f, 0.5f);
    QCOMPARE(splat.clearAt(0, 0), 1.0f);
    QCOMPARE(splat.clearAt(3, 0), 0.5f);
    QVERIFY(std::fabs(splat.clearAt(3, 3) - 0.108f) < 1e-6f);
}

void ScatterSplatTest::orderDoesNotMatter()
{
    // points of one colour give the same picture in any order
    ScatterSplat forward(20, 20);
    ScatterSplat backward(20, 20);
    const float points[][4] = {{5, 5, 3, 0.3f}, {6, 5, 6, 0.7f}, {15.2f, 3.3f, 4, 0.5f}};
    for (const auto& p : points)
        forward.add(p[0], p[1], p[2], p[3]);
    for (int i = 2; i >= 0; --i)
        backward.add(points[i][0], points[i][1], points[i][2], points[i][3]);
    QVERIFY(forward.rgba(0, 255, 0) == backward.rgba(0, 255, 0));
}

void ScatterSplatTest::cutAtTheEdges()
{
    // discs over the edges keep what lies inside; discs wholly outside, or not placed (NaN),
    // change nothing
    ScatterSplat splat(6, 4);
    splat.add(0.0f, 0.0f, 4.0f, 1.0f);
    splat.add(5.5f, 3.5f, 3.0f, 1.0f);
    splat.add(-20.0f, 2.0f, 9.0f, 1.0f);
    splat.add(3.0f, 100.0f, 9.0f, 1.0f);
    splat.add(std::nanf(""), 2.0f, 9.0f, 1.0f);
    splat.add(3.0f, 1e30f, 9.0f, 1.0f);
    QCOMPARE(covered(splat), pixelList("0,0 1,0 0,1 1,1 4,2 5,2 4,3 5,3"));
    const ScatterSplat::Box box = splat.touched();
    QCOMPARE(box.x, 0);
    QCOMPARE(box.y, 0);
    QCOMPARE(box.width, 6);
    QCOMPARE(box.height, 4);
    QCOMPARE(ScatterSplat(6, 4).touched().width, 0);
}

void ScatterSplatTest::bytes()
{
    ScatterSplat splat(2, 1);
    splat.add(0.5f, 0.5f, 1.0f, 0.5f);
    const std::vector<std::uint8_t> pixels = splat.rgba(10, 20, 30);
    QCOMPARE(pixels.size(), size_t(8));
    QCOMPARE(pixels[0], std::uint8_t(10));
    QCOMPARE(pixels[1], std::uint8_t(20));
    QCOMPARE(pixels[2], std::uint8_t(30));
    QCOMPARE(pixels[3], std::uint8_t(128));
    QCOMPARE(pixels[7], std::uint8_t(0));
    // a box of the picture, bottom row first
    ScatterSplat wide(3, 2);
    wide.add(2.5f, 1.5f, 1.0f, 1.0f);
    // the box holds each disc's square, a pixel about the disc itself
    QCOMPARE(wide.touched().x, 1);
    QCOMPARE(wide.touched().y, 0);
    QCOMPARE(wide.touched().width, 2);
    const std::vector<std::uint8_t> part = wide.rgba(1, 2, 3, {1, 1, 2, 1});
    QCOMPARE(part.size(), size_t(8));
    QCOMPARE(part[3], std::uint8_t(0));
    QCOMPARE(part[7], std::uint8_t(255));
}

void ScatterSplatTest::colours_data()
{
    // discs laid on one pixel in turn, each (alpha, red, green, blue); the pixel's colour and
    // opacity as blending those discs over what lies under gives them
    QTest::addColumn<QList<QList<float>>>("discs");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("one disc keeps its colour")
        << QList<QList<float>>{{0.5f, 1, 0.5f, 0}} << QList<int>{255, 128, 0, 128};
    // red at 0.5, then blue at 0.5 over it: 0.25 red and 0.5 blue of 0.75 opacity
    QTest::newRow("the later disc lies on top")
        << QList<QList<float>>{{0.5f, 1, 0, 0}, {0.5f, 0, 0, 1}} << QList<int>{85, 0, 170, 191};
    QTest::newRow("an opaque disc hides what is under it")
        << QList<QList<float>>{{0.5f, 1, 0, 0}, {1.0f, 0, 1, 0}} << QList<int>{0, 255, 0, 255};
    QTest::newRow("discs of one colour")
        << QList<QList<float>>{{0.4f, 0, 1, 0}, {0.4f, 0, 1, 0}} << QList<int>{0, 255, 0, 163};
}

void ScatterSplatTest::colours()
{
    QFETCH(QList<QList<float>>, discs);
    QFETCH(QList<int>, expected);
    ScatterSplat splat(3, 1);
    for (const QList<float>& d : discs)
        splat.add(1.5f, 0.5f, 1.0f, d[0], {d[1], d[2], d[3]});
    const std::vector<std::uint8_t> pixels = splat.rgba({0, 0, 3, 1});
    QCOMPARE(pixels.size(), size_t(12));
    for (int i = 0; i < 4; ++i)
        QVERIFY2(std::abs(int(pixels[size_t(4 + i)]) - expected[i]) <= 1,
                 qPrintable(QStringLiteral("channel %1: %2").arg(i).arg(pixels[size_t(4 + i)])));
    // where no disc lies: clear
    QCOMPARE(pixels[3], std::uint8_t(0));
    QCOMPARE(pixels[11], std::uint8_t(0));
    // the opacity is the one the colourless picture has
    ScatterSplat plain(3, 1);
    for (const QList<float>& d : discs)
        plain.add(1.5f, 0.5f, 1.0f, d[0]);
    QCOMPARE(plain.rgba(0, 0, 0)[7], pixels[7]);
}

PLEXIMA_TEST_MAIN(ScatterSplatTest)
#include "tst_scattersplat.moc"
