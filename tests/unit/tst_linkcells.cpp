#include "links/LinkCells.h"

#include <QtTest>

#include <limits>

namespace {

// A screen of 100 x 100 pixels whose clip matrix takes world (x, y) straight to pixels:
// x = 0 is the left edge, x = 100 the right one, w is 1 in front of the eye and -z behind it.
LinkCells::Screen pixelScreen()
{
    LinkCells::Screen screen;
    for (float& f : screen.clip)
        f = 0.0f;
    screen.clip[0] = 0.02f;  // x / 50
    screen.clip[12] = -1.0f; // - 1
    screen.clip[5] = 0.02f;
    screen.clip[13] = -1.0f;
    screen.clip[11] = -1.0f; // w = -z
    screen.width = 100.0f;
    screen.height = 100.0f;
    return screen;
}

Point3 at(float x, float y)
{
    return {x, y, -1.0f};
}

} // namespace

class LinkCellsTest : public QObject
{
    Q_OBJECT

private slots:
    void pixels();
    void merging_data();
    void merging();
    void budgetGrowsTheCells();
    void widths_data();
    void widths();
};

void LinkCellsTest::pixels()
{
    const LinkCells::Screen screen = pixelScreen();
    float x = 0.0f;
    float y = 0.0f;
    QVERIFY(LinkCells::toPixel(screen, at(25.0f, 75.0f), x, y));
    QCOMPARE(x, 25.0f);
    QCOMPARE(y, 75.0f);
    QVERIFY(!LinkCells::toPixel(screen, {25.0f, 75.0f, 1.0f}, x, y)); // behind the eye
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QVERIFY(!LinkCells::toPixel(screen, {nan, 1.0f, -1.0f}, x, y));
}

void LinkCellsTest::merging_data()
{
    QTest::addColumn<std::vector<Point3>>("first");
    QTest::addColumn<std::vector<Point3>>("second");
    QTest::addColumn<std::vector<int>>("groups");
    // the links drawn and how many rows each carries; none drawn: nothing merged
    QTest::addColumn<std::vector<int>>("drawn");
    QTest::addColumn<std::vector<int>>("rows");

    QTest::newRow("apart") << std::vector<Point3>{at(10, 10), at(20, 10), at(30, 10)}
                           << std::vector<Point3>{at(10, 90), at(20, 90), at(30, 90)}
                           << std::vector<int>{} << std::vector<int>{} << std::vector<int>{};
    QTest::newRow("one end shared is no merge")
        << std::vector<Point3>{at(10, 10), at(10, 10)}
        << std::vector<Point3>{at(10, 90), at(60, 90)} << std::vector<int>{} << std::vector<int>{}
        << std::vector<int>{};
    QTest::newRow("same cell both ends")
        << std::vector<Point3>{at(10.2f, 10.2f), at(50, 50), at(11.9f, 11.5f)}
        << std::vector<Point3>{at(80.1f, 80.1f), at(20, 20), at(81.8f, 80.9f)} << std::vector<int>{}
        << std::vector<int>{1, 0} << std::vector<int>{1, 2};
    QTest::newRow("next cell") << std::vector<Point3>{at(11.9f, 10.0f), at(12.1f, 10.0f)}
                               << std::vector<Point3>{at(80, 80), at(80, 80)} << std::vector<int>{}
                               << std::vector<int>{} << std::vector<int>{};
    QTest::newRow("groups apart") << std::vector<Point3>{at(10, 10), at(10, 10), at(10, 10)}
                                  << std::vector<Point3>{at(80, 80), at(80, 80), at(80, 80)}
                                  << std::vector<int>{0, 1, 0} << std::vector<int>{1, 0}
                                  << std::vector<int>{1, 2};
    QTest::newRow("behind the eye alone")
        << std::vector<Point3>{at(10, 10), {10, 10, 1}, at(10, 10)}
        << std::vector<Point3>{at(80, 80), at(80, 80), at(80, 80)} << std::vector<int>{}
        << std::vector<int>{1, 0} << std::vector<int>{1, 2};
    QTest::newRow("one link") << std::vector<Point3>{at(10, 10)} << std::vector<Point3>{at(80, 80)}
                              << std::vector<int>{} << std::vector<int>{} << std::vector<int>{};
}

void LinkCellsTest::merging()
{
    QFETCH(std::vector<Point3>, first);
    QFETCH(std::vector<Point3>, second);
    QFETCH(std::vector<int>, groups);
    QFETCH(std::vector<int>, drawn);
    QFETCH(std::vector<int>, rows);
    const LinkCells::Merged merged =
        LinkCells::merge(first, second, groups.empty() ? nullptr : &groups, pixelScreen(), 1000);
    QCOMPARE(merged.any(), !drawn.empty());
    QCOMPARE(merged.drawn, drawn);
    QCOMPARE(merged.rows, rows);
    if (merged.any())
        QCOMPARE(merged.cell, LinkCells::smallestCell);
}

void LinkCellsTest::budgetGrowsTheCells()
{
    // 100 x 100 links from every pixel of a square to one point: more cell pairs than the
    // budget at 2 pixels, so the cells grow until at most 30 are left.
    std::vector<Point3> first;
    std::vector<Point3> second;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            first.push_back(at(float(x) + 0.5f, float(y) + 0.5f));
            second.push_back(at(50, 50));
        }
    }
    const LinkCells::Merged merged = LinkCells::merge(first, second, nullptr, pixelScreen(), 30);
    QVERIFY(merged.any());
    QCOMPARE(merged.cell, 32); // 4 x 4 cells of 32 pixels (the last ones partly off)
    QCOMPARE(merged.drawn.size(), std::size_t(16));
    int carried = 0;
    for (int r : merged.rows)
        carried += r;
    QCOMPARE(carried, 10000);
    // ordered by width, each cell pair's first link in link order
    for (std::size_t i = 1; i < merged.rows.size(); ++i)
        QVERIFY(LinkCells::widthStep(merged.rows[i - 1]) <= LinkCells::widthStep(merged.rows[i]));
    QCOMPARE(merged.drawn.front() % 100 % 32, 0);
}

void LinkCellsTest::widths_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("step");
    QTest::newRow("one") << 1 << 0;
    QTest::newRow("two") << 2 << 1;
    QTest::newRow("four") << 4 << 2;
    QTest::newRow("five") << 5 << 3;
    QTest::newRow("1024") << 1024 << 6;
    QTest::newRow("a million") << 1000000 << 7;
}

void LinkCellsTest::widths()
{
    QFETCH(int, rows);
    QFETCH(int, step);
    QCOMPARE(LinkCells::widthStep(rows), step);
    QVERIFY(step < LinkCells::widthSteps);
    QCOMPARE(LinkCells::lineWidth(rows), 1.2f + 0.8f * float(step));
}

QTEST_APPLESS_MAIN(LinkCellsTest)
#include "tst_linkcells.moc"
