#include "links/BrushBins.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <random>

namespace {

// 20,000 rows spread over the plane (some on bin edges, some off the plane, some without a
// place), and a second mapping of the rows to 7 items.
struct Rows
{
    std::vector<Point3> anchors;
    RowItems identity;
    RowItems sevenths;
};

const Rows& rows()
{
    static const Rows made = [] {
        Rows r;
        std::mt19937 random(9);
        std::uniform_real_distribution<float> unit(-0.05f, 1.05f);
        std::vector<int> seven;
        for (int i = 0; i < 20000; ++i) {
            Point3 p{unit(random), unit(random), 0.0f};
            if (i % 97 == 0)
                p.x = float(i % 128) / float(BrushBins::side); // on a bin's edge
            if (i % 101 == 0)
                p.y = std::numeric_limits<float>::quiet_NaN();
            r.anchors.push_back(p);
            seven.push_back(i % 13 == 0 ? RowItems::none : (i * 31) % 7);
        }
        r.identity = RowItems::identity(20000);
        r.sevenths = RowItems::listed(seven);
        return r;
    }();
    return made;
}

bool inside(const Point3& p, float u0, float v0, float u1, float v1)
{
    return p.x >= std::min(u0, u1) && p.x <= std::max(u0, u1) && p.y >= std::min(v0, v1) &&
           p.y <= std::max(v0, v1);
}

} // namespace

class BrushBinsTest : public QObject
{
    Q_OBJECT

private slots:
    void boxes_data();
    void boxes();
    void tooManyItems();
    void itemsStandForRows();
};

void BrushBinsTest::boxes_data()
{
    QTest::addColumn<float>("u0");
    QTest::addColumn<float>("v0");
    QTest::addColumn<float>("u1");
    QTest::addColumn<float>("v1");
    QTest::newRow("middle") << 0.3f << 0.2f << 0.71f << 0.66f;
    QTest::newRow("corners the other way") << 0.71f << 0.66f << 0.3f << 0.2f;
    QTest::newRow("whole plane") << 0.0f << 0.0f << 1.0f << 1.0f;
    QTest::newRow("inside one bin") << 0.501f << 0.501f << 0.503f << 0.504f;
    QTest::newRow("on bin edges") << 0.25f << 0.125f << 0.75f << 0.5f;
    QTest::newRow("a line") << 0.4f << 0.0f << 0.4f << 1.0f;
    QTest::newRow("at the left edge") << 0.0f << 0.3f << 0.1f << 0.4f;
    QTest::newRow("at the top right") << 0.9f << 0.9f << 1.0f << 1.0f;
}

void BrushBinsTest::boxes()
{
    QFETCH(float, u0);
    QFETCH(float, v0);
    QFETCH(float, u1);
    QFETCH(float, v1);
    const Rows& r = rows();
    BrushBins bins(r.identity, r.anchors);
    const int counted = bins.addCounts(r.sevenths, 7);
    QCOMPARE(counted, 0);

    std::vector<int> expected;
    std::vector<int> perItem(7, 0);
    for (int i = 0; i < 20000; ++i) {
        if (!inside(r.anchors[size_t(i)], u0, v0, u1, v1))
            continue;
        expected.push_back(i);
        if (r.sevenths.item(i) >= 0)
            ++perItem[size_t(r.sevenths.item(i))];
    }
    QCOMPARE(bins.rowsIn(u0, v0, u1, v1), expected);
    QCOMPARE(bins.countsIn(counted, u0, v0, u1, v1), perItem);
}

void BrushBinsTest::tooManyItems()
{
    const Rows& r = rows();
    BrushBins bins(r.identity, r.anchors);
    QCOMPARE(bins.addCounts(r.identity, 20000), -1);
    QVERIFY(bins.countsIn(-1, 0, 0, 1, 1).empty());
    // no rows at all
    BrushBins none(RowItems::identity(0), {});
    QVERIFY(none.rowsIn(0, 0, 1, 1).empty());
}

void BrushBinsTest::itemsStandForRows()
{
    // A plane of three items (slices): a row is inside when its item's anchor is.
    const std::vector<Point3> slices{{0.2f, 0.2f, 0}, {0.8f, 0.8f, 0}, {0.5f, 0.52f, 0}};
    const RowItems items = RowItems::listed({0, 1, 2, 2, RowItems::none, 1, 0, 2});
    BrushBins bins(items, slices);
    QCOMPARE(bins.rowsIn(0.4f, 0.4f, 0.9f, 0.9f), (std::vector<int>{1, 2, 3, 5, 7}));
    const int counted = bins.addCounts(items, 3);
    QCOMPARE(bins.countsIn(counted, 0.4f, 0.4f, 0.9f, 0.9f), (std::vector<int>{0, 2, 3}));
}

QTEST_APPLESS_MAIN(BrushBinsTest)
#include "tst_brushbins.moc"
