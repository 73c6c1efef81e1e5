#include "TestSupport.h"

#include "LiteralLinks.h"

#include "data/DataTable.h"
#include "links/LinkChain.h"
#include "links/LinkCurves.h"
#include "links/LinkRecords.h"
#include "planes/PieLayout.h"

#include <QApplication>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

// QFETCH and addColumn carry values through QVariant, which needs both types registered; this also
// covers the vectors of them used as columns.
Q_DECLARE_METATYPE(Point3)
Q_DECLARE_METATYPE(LinkPair)

namespace {

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// Comparing floats with == would call 0.0 and -0.0 equal and would reject a NaN against itself.
// The raw bits tell the zeros apart and let identical NaNs match.
std::uint32_t bitsOf(float f)
{
    std::uint32_t bits = 0;
    // Copying the bytes is the defined way to read a float's representation; a pointer cast would
    // break the aliasing rules.
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

bool sameBits(const Point3& a, const Point3& b)
{
    return bitsOf(a.x) == bitsOf(b.x) && bitsOf(a.y) == bitsOf(b.y) && bitsOf(a.z) == bitsOf(b.z);
}

// Nine significant digits are enough to tell any two different floats apart, so two points that
// differ in one bit do not print alike.
QByteArray describe(const Point3& p)
{
    return QByteArray("(") + QByteArray::number(double(p.x), 'g', 9) + ", " +
           QByteArray::number(double(p.y), 'g', 9) + ", " +
           QByteArray::number(double(p.z), 'g', 9) + ")";
}

// The chain with the highlight applied, as record indices.
std::vector<int> chainOf(const std::vector<Point3>& centres, int highlighted)
{
    // The path is built without regard to the highlight and then rearranged around it. A highlight
    // of -1 means none and leaves the path as it is.
    const std::vector<int> path = LinkChain::nearestPath(centres);
    return highlighted == -1 ? path : LinkChain::reroot(path, highlighted);
}

LinkRecord recordOf(const std::vector<int>& items)
{
    // Builds a record with an explicit item list. rows must equal the length of the list, since it
    // tells readers how many entries there are.
    LinkRecord record;
    record.rows = static_cast<int>(items.size());
    record.items = items;
    return record;
}

// Runs the fast curves and the word-for-word reference on the same ends and compares every
// point and colour bit for bit.
void compareWithLiteral(const std::vector<Point3>& worldA, const std::vector<Point3>& worldB,
                        const std::vector<LinkPair>& pairs)
{
    std::vector<Point3> fast;
    std::vector<LiteralLinks::Segment> literal;
    int curves = 0;
    // Ends that name an unknown item make the curve code print an error. The random cases contain
    // many of them, so the output of both runs is captured and dropped.
    TestSupport::captureStdout([&] {
        curves = LinkCurves::appendPairCurves(LinkCurves::groupedItems(worldA),
                                              LinkCurves::groupedItems(worldB), pairs, fast);
        // Gives the reference the same answer for an item outside the plane as the fast side
        // gives: the point (-1, -1, -1). The inner lambda keeps a reference to the world vector,
        // which is fine here because both vectors outlive the call.
        auto lookup = [](const std::vector<Point3>& world) {
            return [&world](int item) {
                if (item < 0 || static_cast<std::size_t>(item) >= world.size())
                    return Point3{-1.0f, -1.0f, -1.0f};
                return world[static_cast<std::size_t>(item)];
            };
        };
        LiteralLinks::drawPair(lookup(worldA), lookup(worldB), pairs,
                               [&](const LiteralLinks::Segment& s) { literal.push_back(s); });
    });

    const int n = LinkCurves::pointsPerCurve;
    // These sizes are checked before the loop because it indexes all arrays without bounds checks.
    // A curve of n points has n - 1 segments, so 2 curves of 48 points give 96 points but 94
    // segments.
    QCOMPARE(curves, static_cast<int>(pairs.size()));
    QCOMPARE(fast.size(), pairs.size() * static_cast<std::size_t>(n));
    QCOMPARE(literal.size(), pairs.size() * static_cast<std::size_t>(n - 1));
    std::vector<float> colours;
    LinkCurves::fillColours(colours, curves);

    for (std::size_t c = 0; c < pairs.size(); ++c) {
        for (int k = 0; k + 1 < n; ++k) {
            // The two sides advance by different strides: segments by n - 1 per curve, points by
            // n. The first segment of curve 1 is number 47, while its first point is number 48.
            const LiteralLinks::Segment& s = literal[c * (n - 1) + static_cast<std::size_t>(k)];
            const std::size_t at = c * n + static_cast<std::size_t>(k);
            // Colours are stored as three floats per point, so the colour at a segment's far end
            // is the next triple. The loop stops at k = n - 2, which keeps that triple inside the
            // same curve.
            const Point3 fromColour{colours[at * 3], colours[at * 3 + 1], colours[at * 3 + 2]};
            const Point3 toColour{colours[at * 3 + 3], colours[at * 3 + 4], colours[at * 3 + 5]};
            const bool same = sameBits(s.from, fast[at]) && sameBits(s.to, fast[at + 1]) &&
                              sameBits(s.fromColour, fromColour) && sameBits(s.toColour, toColour);
            if (!same) {
                // The message lists positions only. If both sides print the same points, the
                // difference lies in the colours or in something the decimal text does not show.
                const QByteArray where = "curve " + QByteArray::number(qulonglong(c)) +
                                         " segment " + QByteArray::number(k) + ": literal " +
                                         describe(s.from) + " -> " + describe(s.to) + ", fast " +
                                         describe(fast[at]) + " -> " + describe(fast[at + 1]);
                QFAIL(where.constData());
            }
        }
    }
}

} // namespace

// Qt Test finds the tests through the private slots and runs a slot once per row of its _data
// partner, or once if it has none. A new slot and its _data slot must therefore keep matching
// names.
class LinksTest : public QObject
{
    Q_OBJECT

private slots:
    void chain_data();
    void chain();
    void pieRecords_data();
    void pieRecords();
    void pairs_data();
    void pairs();
    void sample_data();
    void sample();
    void fanExample();
    void fanOnBothSides();
    void sharedEnds_data();
    void sharedEnds();
    void straightLinks_data();
    void straightLinks();
    void unknownItem();
    void listedItemsDrawTheSameCurves_data();
    void listedItemsDrawTheSameCurves();
    void unplacedItemsHaveNoLinks_data();
    void unplacedItemsHaveNoLinks();
    void colours_data();
    void colours();
    void sameAsLiteral_data();
    void sameAsLiteral();
    void sameAsLiteralThroughPlanes();
};

void LinksTest::chain_data()
{
    QTest::addColumn<std::vector<Point3>>("centres");
    QTest::addColumn<int>("highlighted");
    QTest::addColumn<std::vector<int>>("expected");

    // The centres differ in x alone, so the distance between two planes is the difference of their
    // x values and the expected paths can be checked by eye.
    const auto at = [](float x) { return Point3{x, 1.0f, -8.0f}; };
    QTest::newRow("no planes") << std::vector<Point3>{} << -1 << std::vector<int>{};
    QTest::newRow("one plane") << std::vector<Point3>{at(0)} << -1 << std::vector<int>{0};
    // Rerooting a path of one plane gives an empty chain, not {0}: there is no other plane to lead
    // to.
    QTest::newRow("one plane, highlighted")
        << std::vector<Point3>{at(0)} << 0 << std::vector<int>{};
    // A distance of zero still counts as a step to another plane, so both planes appear in the
    // chain.
    QTest::newRow("two at one centre")
        << std::vector<Point3>{at(2), at(2)} << -1 << std::vector<int>{0, 1};
    QTest::newRow("line 0 5 6") << std::vector<Point3>{at(0), at(5), at(6)} << -1
                                << std::vector<int>{0, 1, 2};
    // Of the farthest pair, the plane added first starts.
    QTest::newRow("line added 6 0 5")
        << std::vector<Point3>{at(6), at(0), at(5)} << -1 << std::vector<int>{0, 2, 1};
    // The farthest pair is x = 0 and x = 10, so the walk starts at index 0. From there the nearest
    // unvisited centres are 3, 8 and 10, which are indices 2, 3 and 1.
    QTest::newRow("nearest, not in order")
        << std::vector<Point3>{at(0), at(10), at(3), at(8)} << -1 << std::vector<int>{0, 2, 3, 1};
    // The chain runs from the highlighted plane to the end of the path, then starts at that plane
    // again and runs back to the beginning. An inner plane therefore appears twice: 1, 2 and then
    // 1, 0.
    QTest::newRow("highlight in the middle")
        << std::vector<Point3>{at(0), at(5), at(6)} << 1 << std::vector<int>{1, 2, 1, 0};
    // The jump from 4 back to 2 is expected: the second run starts at the highlight, not at the
    // neighbour of the path's end.
    QTest::newRow("highlight inside five") << std::vector<Point3>{at(0), at(1), at(2), at(3), at(4)}
                                           << 2 << std::vector<int>{2, 3, 4, 2, 1, 0};
    // At either end of the path one of the two runs is empty, and the highlighted plane is listed
    // once. Here the path stays as it was; with the highlight at the far end it is reversed.
    QTest::newRow("highlight at the start")
        << std::vector<Point3>{at(0), at(5), at(6)} << 0 << std::vector<int>{0, 1, 2};
    QTest::newRow("highlight at the end")
        << std::vector<Point3>{at(0), at(5), at(6)} << 2 << std::vector<int>{2, 1, 0};
    // A centre that equals nothing must not stall the walk.
    QTest::newRow("NaN centre") << std::vector<Point3>{at(0), Point3{notANumber, 0, 0}, at(5)} << -1
                                << std::vector<int>{0, 1, 2};
}

void LinksTest::chain()
{
    QFETCH(std::vector<Point3>, centres);
    QFETCH(int, highlighted);
    QFETCH(std::vector<int>, expected);
    QCOMPARE(chainOf(centres, highlighted), expected);
}

// A slice number is a position in the column list, not a column of the table. The expected list
// has one entry per table row: the slice that row is linked to, or LinkRecord::none.
void LinksTest::pieRecords_data()
{
    QTest::addColumn<std::vector<std::vector<float>>>("values");
    QTest::addColumn<std::vector<int>>("columns");
    QTest::addColumn<std::vector<int>>("slices");

    QTest::newRow("largest per row")
        << std::vector<std::vector<float>>{{1, 5, 2}, {9, 1, 1}, {0, 1, 3}}
        << std::vector<int>{0, 1, 2} << std::vector<int>{1, 0, 2};
    // Zero counts as a value, so a row of zeros is linked to the first slice, unlike a row of
    // missing values.
    QTest::newRow("all zero") << std::vector<std::vector<float>>{{0, 0, 0}}
                              << std::vector<int>{0, 1, 2} << std::vector<int>{0};
    // This is not a plain search for the maximum: -0.5 in slice 2 is the largest value, yet the
    // row is linked to slice 0. Negative values do not win a slice, and the first one stands as
    // the default.
    QTest::newRow("all negative") << std::vector<std::vector<float>>{{-1, -2, -0.5f}}
                                  << std::vector<int>{0, 1, 2} << std::vector<int>{0};
    QTest::newRow("tie, first wins") << std::vector<std::vector<float>>{{1, 4, 4}, {3, 3, 3}}
                                     << std::vector<int>{0, 1, 2} << std::vector<int>{1, 0};
    // Slices follow the column list, not the table's column order.
    QTest::newRow("columns reordered") << std::vector<std::vector<float>>{{7, 1, 2}, {0, 1, 9}}
                                       << std::vector<int>{2, 0} << std::vector<int>{1, 0};
    // A column past the table's end reads as an empty cell.
    QTest::newRow("column outside the table")
        << std::vector<std::vector<float>>{{1, 2}} << std::vector<int>{5, 1} << std::vector<int>{1};
    // With no columns to choose from, the rows still get 0 and not LinkRecord::none.
    QTest::newRow("no columns") << std::vector<std::vector<float>>{{1, 2}, {3, 4}}
                                << std::vector<int>{} << std::vector<int>{0, 0};
    // A missing value stands in no slice; a row of missing values links to none.
    QTest::newRow("missing values")
        << std::vector<std::vector<float>>{{notANumber, 2, notANumber},
                                           {notANumber, notANumber, notANumber},
                                           {notANumber, -1, notANumber}}
        << std::vector<int>{0, 1, 2} << std::vector<int>{1, LinkRecord::none, 0};
    {
        // Joins the two hard cases: the last row has its single value in slice 299, behind 299
        // missing ones and past what a byte can hold.
        std::vector<float> missing(300, notANumber);
        std::vector<int> all(missing.size());
        for (std::size_t j = 0; j < all.size(); ++j)
            all[j] = static_cast<int>(j);
        std::vector<float> last = missing;
        last.back() = 1.0f;
        QTest::newRow("missing values, many slices")
            << std::vector<std::vector<float>>{missing, last} << all
            << std::vector<int>{LinkRecord::none, 299};
    }
    // Slice numbers past a byte are kept whole.
    for (const int slices : {256, 301}) {
        // The single largest value sits in the last slice, so the answers are 255 and 300. Stored
        // in a byte, 300 would come back as 44. The short second row checks that a small number
        // next to it is still right.
        std::vector<float> row(static_cast<std::size_t>(slices), 1.0f);
        row.back() = 2.0f;
        std::vector<int> all(row.size());
        for (std::size_t j = 0; j < all.size(); ++j)
            all[j] = static_cast<int>(j);
        QTest::addRow("%d slices", slices)
            << std::vector<std::vector<float>>{row, {5}} << all << std::vector<int>{slices - 1, 0};
    }
}

void LinksTest::pieRecords()
{
    QFETCH(std::vector<std::vector<float>>, values);
    QFETCH(std::vector<int>, columns);
    QFETCH(std::vector<int>, slices);

    const LinkRecord record =
        LinkRecord(PieLayout::rowSlices(TestSupport::floatTable(values), columns));
    QCOMPARE(record.rows, static_cast<int>(slices.size()));
    for (int r = 0; r < record.rows; ++r)
        QCOMPARE(record.item(r), slices[static_cast<std::size_t>(r)]);
}

// In first, second and lit, the entry at position r is the item that row r leads to on that plane.
// A row gives a link when both ends have an item and, if there is a highlight, when its entry in
// lit equals litItem.
void LinksTest::pairs_data()
{
    QTest::addColumn<std::vector<int>>("first");
    QTest::addColumn<std::vector<int>>("second");
    QTest::addColumn<std::vector<int>>("lit");
    QTest::addColumn<int>("litItem");
    QTest::addColumn<std::vector<LinkPair>>("expected");

    // Rows 0..3 on a map, and on a pie whose rows lead to slices 1, 0, 1, 3.
    const std::vector<int> map{0, 1, 2, 3};
    // Slice 1 is reached by rows 0 and 2 and slice 2 by none, which the highlight cases below rely
    // on.
    const std::vector<int> pie{1, 0, 1, 3};
    const std::vector<int> none;
    QTest::newRow("every row") << map << pie << none << -1
                               << std::vector<LinkPair>{{0, 1}, {1, 0}, {2, 1}, {3, 3}};
    // The highlighted plane is also the first end here. Item 2 picks row 2 alone, and that row
    // leads to slice 1.
    QTest::newRow("one region") << map << pie << map << 2 << std::vector<LinkPair>{{2, 1}};
    // The highlighted pie is neither end of the link. Slice 1 holds rows 0 and 2, so the links of
    // those two rows remain between the other planes.
    QTest::newRow("a slice, elsewhere in the chain")
        << map << map << pie << 1 << std::vector<LinkPair>{{0, 0}, {2, 2}};
    QTest::newRow("slice that is no row's largest")
        << map << pie << pie << 2 << std::vector<LinkPair>{};
    QTest::newRow("highlight item past every item")
        << map << map << map << 9 << std::vector<LinkPair>{};
    // A row that no item stands for on one plane has no link, highlighted or not.
    const std::vector<int> pieWithout{1, LinkRecord::none, 1, 3};
    QTest::newRow("row without an item")
        << map << pieWithout << none << -1 << std::vector<LinkPair>{{0, 1}, {2, 1}, {3, 3}};
    QTest::newRow("highlighted row without an item")
        << pieWithout << map << map << 1 << std::vector<LinkPair>{};
    // Records must not be read past their end.
    QTest::newRow("short record") << map << std::vector<int>{0, 1} << none << -1
                                  << std::vector<LinkPair>{{0, 0}, {1, 1}};
    // The highlight record covers row 0 only. Rows 1 to 3 have no entry in it and so cannot match
    // the highlighted item.
    QTest::newRow("short highlight record")
        << map << map << std::vector<int>{0} << 0 << std::vector<LinkPair>{{0, 0}};
}

void LinksTest::pairs()
{
    QFETCH(std::vector<int>, first);
    QFETCH(std::vector<int>, second);
    QFETCH(std::vector<int>, lit);
    QFETCH(int, litItem);
    QFETCH(std::vector<LinkPair>, expected);

    const LinkRecord litRecord = recordOf(lit);
    // A null record means that nothing is highlighted and all rows are linked. The pointer refers
    // to a local record, which has to live until the call is done.
    const LinkRecord* highlight = litItem == -1 ? nullptr : &litRecord;
    // The last argument is the number of rows to link. It stays 4 even when a record is shorter,
    // which is what makes the short-record cases meaningful.
    QCOMPARE(LinkRecords::pairs(recordOf(first), recordOf(second), highlight, litItem, 4),
             expected);

    // A map's or a bar chart's record keeps no list; it must read as the same items.
    const auto rowsAsItems = [](const std::vector<int>& items) {
        // The compact form can stand only for lists where row r leads to item r. {0, 1, 2, 3}
        // becomes a row record, while {1, 0, 1, 3} differs at once and falls back to the explicit
        // list.
        LinkRecord record = LinkRecords::rowRecord(static_cast<int>(items.size()));
        for (int r = 0; r < record.rows; ++r)
            if (items[static_cast<std::size_t>(r)] != r)
                return recordOf(items);
        return record;
    };
    const LinkRecord litRows = rowsAsItems(lit);
    QCOMPARE(LinkRecords::pairs(rowsAsItems(first), rowsAsItems(second),
                                litItem == -1 ? nullptr : &litRows, litItem, 4),
             expected);
}

// The budget is an upper limit, met by keeping links at a fixed step from the first one. The
// expected rows are the positions of the links that survive.
void LinksTest::sample_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("budget");
    QTest::addColumn<std::vector<int>>("keptRows");

    QTest::newRow("fits") << 5 << 5 << std::vector<int>{0, 1, 2, 3, 4};
    QTest::newRow("every second") << 6 << 3 << std::vector<int>{0, 2, 4};
    // a step of 2 would keep 4 of 7; the step grows until the budget holds
    QTest::newRow("odd count") << 7 << 3 << std::vector<int>{0, 3, 6};
    // The step has to grow to 9 here: a step of 8 would still keep rows 0 and 8.
    QTest::newRow("one kept") << 9 << 1 << std::vector<int>{0};
    // A budget of zero must give an empty result, not a division by zero or an endless search for
    // a step.
    QTest::newRow("no budget") << 4 << 0 << std::vector<int>{};
    QTest::newRow("no links") << 0 << 3 << std::vector<int>{};
}

void LinksTest::sample()
{
    QFETCH(int, count);
    QFETCH(int, budget);
    QFETCH(std::vector<int>, keptRows);

    std::vector<LinkPair> all;
    // The second item is the first plus 100, so a link with swapped or mixed-up ends would not
    // match the expected one.
    for (int k = 0; k < count; ++k)
        all.push_back({k, 100 + k});
    std::vector<LinkPair> expected;
    for (int k : keptRows)
        expected.push_back({k, 100 + k});
    QCOMPARE(LinkRecords::sample(all, static_cast<std::size_t>(budget)), expected);
}

// A map before a pie: rows 0 to 2 lead to slices of their own, rows 3 and 7 to one slice.
void LinksTest::fanExample()
{
    std::vector<Point3> map;
    for (int r = 0; r < 8; ++r)
        map.push_back({float(r), 0.5f * float(r), -6.0f});
    const std::vector<Point3> pie{{10, 0, -4}, {10, 1, -4}, {10, 2, -4}, {10, 3, -4},
                                  {10, 4, -4}, {10, 5, -4}, {10, 6, -4}};
    // Slices 0 to 2 have one link each, and slice 3 is the first end that two links share. That
    // makes link 3 the place where the bending starts.
    const std::vector<int> sliceOfRow{0, 1, 2, 3, 4, 5, 6, 3};
    std::vector<LinkPair> pairs;
    for (int r = 0; r < 8; ++r)
        pairs.push_back({r, sliceOfRow[static_cast<std::size_t>(r)]});

    // Resolving turns the item numbers into two parallel lists of points, one entry per link. The
    // middles are then worked out from those points, not from the item numbers.
    const LinkCurves::PairEnds ends = LinkCurves::resolveEnds(LinkCurves::groupedItems(map),
                                                              LinkCurves::groupedItems(pie), pairs);
    const std::vector<Point3> middles = LinkCurves::middlePoints(ends);

    // The only other link that meets link 3 at its slice comes from row 7, so the average of the
    // far ends is simply map[7].
    const Point3 s = map[7];
    for (int r = 0; r < 8; ++r) {
        const Point3 pa = map[static_cast<std::size_t>(r)];
        const Point3 pb = pie[static_cast<std::size_t>(sliceOfRow[static_cast<std::size_t>(r)])];
        // From link 3 on, the middle lies halfway between the link's own pie end and s, even for
        // links 4 to 6, which share nothing: they keep what link 3 found. For row 3, (10, 3, -4)
        // and (7, 3.5, -6) give (8.5, 3.25, -5). All values are exact in a float, so == is enough.
        const Point3 expected =
            r < 3 ? Point3{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, (pa.z + pb.z) / 2}
                  : Point3{(pb.x + s.x) / 2, (pb.y + s.y) / 2, (pb.z + s.z) / 2};
        QVERIFY2(middles[static_cast<std::size_t>(r)] == expected,
                 describe(middles[static_cast<std::size_t>(r)]).constData());
    }
}

// Both searches find a fan on the same link and add to one sum: the far ends of the first
// side first, then those of the second.
void LinksTest::fanOnBothSides()
{
    const std::vector<Point3> a{{0, 0, 0}, {1, 0, 0}};
    const std::vector<Point3> b{{0, 4, 0}, {0, 8, 0}, {0, 16, 0}};
    // Link 0 shares its first end with link 1 and its second end with link 2.
    const std::vector<LinkPair> pairs{{0, 0}, {0, 1}, {1, 0}};
    const std::vector<Point3> middles = LinkCurves::middlePoints(
        LinkCurves::resolveEnds(LinkCurves::groupedItems(a), LinkCurves::groupedItems(b), pairs));
    // S = (b[1] + a[1]) / 2 = (0.5, 4, 0); the first side wins the choice of own end.
    const Point3 s{0.5f, 4.0f, 0.0f};
    // Links 1 and 2 reuse the S and the choice of side made at link 0. Their own ends are a[0] and
    // a[1], giving (0.25, 2, 0) and (0.75, 2, 0).
    for (std::size_t o = 0; o < pairs.size(); ++o) {
        const Point3 pa = a[static_cast<std::size_t>(pairs[o].itemA)];
        const Point3 expected{(pa.x + s.x) / 2, (pa.y + s.y) / 2, (pa.z + s.z) / 2};
        QVERIFY2(middles[o] == expected, describe(middles[o]).constData());
    }
}

// bentFrom is the index of the first link that shares an end with another link, or -1 if no two
// ends compare equal.
void LinksTest::sharedEnds_data()
{
    QTest::addColumn<std::vector<Point3>>("first");
    QTest::addColumn<std::vector<Point3>>("second");
    QTest::addColumn<std::vector<LinkPair>>("links");
    QTest::addColumn<int>("bentFrom");

    // These points all differ, so in the rows below a shared second end arises only where two
    // links name the same item.
    const std::vector<Point3> far{{3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
    QTest::newRow("-0.0 equals 0.0") << std::vector<Point3>{{0.0f, 1, 2}, {-0.0f, 1, 2}} << far
                                     << std::vector<LinkPair>{{0, 0}, {1, 1}} << 0;
    // Both links start at the same item, yet its x is NaN and the points do not compare equal.
    // Sharing is decided by position, not by item number.
    QTest::newRow("NaN equals nothing") << std::vector<Point3>{{notANumber, 1, 2}} << far
                                        << std::vector<LinkPair>{{0, 0}, {0, 1}} << -1;
    // Item 7 does not exist and resolves to (-1, -1, -1), which is also where the real item 0
    // stands. The two ends count as shared.
    QTest::newRow("unknown item meets (-1, -1, -1)")
        << std::vector<Point3>{{-1, -1, -1}} << far << std::vector<LinkPair>{{0, 0}, {7, 1}} << 0;
    QTest::newRow("two anchors at one place") << std::vector<Point3>{{1, 1, 1}, {1, 1, 1}} << far
                                              << std::vector<LinkPair>{{0, 0}, {1, 1}} << 0;
    // Links 1 and 2 meet at the second item of the other plane. Link 0 comes before them and must
    // keep its plain middle.
    QTest::newRow("fan starts later") << std::vector<Point3>{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}} << far
                                      << std::vector<LinkPair>{{0, 0}, {1, 1}, {2, 1}} << 1;
}

// Links before the first shared end are drawn with the plain middle; that link bends (the rest
// of the pair follows it, checked against the reference).
void LinksTest::sharedEnds()
{
    QFETCH(std::vector<Point3>, first);
    QFETCH(std::vector<Point3>, second);
    QFETCH(std::vector<LinkPair>, links);
    QFETCH(int, bentFrom);

    LinkCurves::PairEnds ends;
    TestSupport::captureStdout([&] {
        ends = LinkCurves::resolveEnds(LinkCurves::groupedItems(first),
                                       LinkCurves::groupedItems(second), links);
    });
    const std::vector<Point3> middles = LinkCurves::middlePoints(ends);
    // Covers the links up to and including the first bent one, or all of them when none bends.
    // Later links are left to the comparison with the reference.
    const std::size_t plainLinks = bentFrom == -1 ? links.size() : std::size_t(bentFrom) + 1;
    for (std::size_t o = 0; o < plainLinks; ++o) {
        const Point3 pa = ends.first[o];
        const Point3 pb = ends.second[o];
        const Point3 plain{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, (pa.z + pb.z) / 2};
        const bool bent = static_cast<int>(o) == bentFrom;
        // Requires the plain middle before the bend and a different one at it. In the -0.0 case
        // the plain middle of link 0 is (1.5, 0.5, 1), while the bent one is (2, 0.5, 1). Bits are
        // compared because the NaN case has a NaN middle, which == would reject.
        QVERIFY2(sameBits(middles[o], plain) != bent, describe(middles[o]).constData());
    }
    compareWithLiteral(first, second, links);
}

void LinksTest::straightLinks_data()
{
    QTest::addColumn<std::vector<Point3>>("first");
    QTest::addColumn<std::vector<Point3>>("second");

    QTest::newRow("single link") << std::vector<Point3>{{-3, 1, -9}}
                                 << std::vector<Point3>{{4, -2, -5}};
    // Along both planes x grows with i, so no two items share a position. A shared end would bend
    // the curves and the straight-line check would no longer apply.
    std::vector<Point3> barsA;
    std::vector<Point3> barsB;
    for (int i = 0; i < 20; ++i) {
        barsA.push_back({-6.0f + 0.2f * float(i), 0.1f * float(i % 7), -10.0f});
        barsB.push_back({2.0f + 0.15f * float(i), -1.0f + 0.3f * float(i % 5), -7.0f - float(i)});
    }
    QTest::newRow("two bar planes") << barsA << barsB;
}

// Links that share no end point run straight from item to item.
void LinksTest::straightLinks()
{
    QFETCH(std::vector<Point3>, first);
    QFETCH(std::vector<Point3>, second);

    std::vector<LinkPair> pairs;
    for (std::size_t i = 0; i < first.size(); ++i)
        pairs.push_back({static_cast<int>(i), static_cast<int>(i)});
    std::vector<Point3> points;
    LinkCurves::appendPairCurves(LinkCurves::groupedItems(first), LinkCurves::groupedItems(second),
                                 pairs, points);

    const auto n = static_cast<std::size_t>(LinkCurves::pointsPerCurve);
    for (std::size_t c = 0; c < pairs.size(); ++c) {
        const Point3 pa = first[c];
        const Point3 pb = second[c];
        // The ends must be hit exactly, with no tolerance, so that curves start and stop on their
        // items.
        QCOMPARE(points[c * n], pa);
        QCOMPARE(points[c * n + n - 1], pb);
        const Point3 d{pb.x - pa.x, pb.y - pa.y, pb.z - pa.z};
        // Squared length of the link, used as a divisor below, so the two ends of a link in the
        // table must not coincide.
        const float length2 = d.x * d.x + d.y * d.y + d.z * d.z;
        float previous = 0.0f;
        for (std::size_t k = 0; k < n; ++k) {
            const Point3 p = points[c * n + k];
            const Point3 e{p.x - pa.x, p.y - pa.y, p.z - pa.z};
            // Projects the point onto the link: t is 0 at PA and 1 at PB. For the single link d is
            // (7, -3, 4) and length2 is 74; the halfway point has e = (3.5, -1.5, 2), a product of
            // 37 and so t = 0.5.
            const float t = (e.x * d.x + e.y * d.y + e.z * d.z) / length2;
            // What remains after removing the part along the link is the sideways distance, which
            // has to vanish apart from rounding.
            const Point3 off{e.x - t * d.x, e.y - t * d.y, e.z - t * d.z};
            QVERIFY(std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z) < 1e-5f);
            // Points run from PA to PB in order.
            QVERIFY(t >= previous - 1e-6f);
            previous = t;
        }
    }
}

void LinksTest::listedItemsDrawTheSameCurves_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("budget");
    // With 600 rows and a budget of 40, most items are not listed, so the two ways of placing
    // items really differ.
    QTest::newRow("a sample") << 600 << 40;
    // The budget exceeds the row count, so all links stay, including the one at the NaN item and
    // those that end past the second plane.
    QTest::newRow("every link") << 60 << 1000;
}

void LinksTest::listedItemsDrawTheSameCurves()
{
    // While a plane moves only the items the sampled links end at are placed; the curves must
    // be those placing every item gives, fans over shared ends, unplaced and unknown items
    // included.
    QFETCH(int, rows);
    QFETCH(int, budget);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> cell(0, 9);
    std::vector<Point3> first;
    std::vector<Point3> second;
    for (int r = 0; r < rows; ++r) {
        // few distinct places, so that many links share an end
        first.push_back({0.1f * float(cell(random)), 0.1f * float(cell(random)), 0.0f});
        // The second plane has seven distinct places, so items with different numbers often share
        // a position there too.
        second.push_back({0.05f * float(r % 7), 0.3f, 0.0f});
    }
    // This item cannot be placed, so its link has to disappear in the same way on both routes. The
    // table's row counts must stay above 3 for this index.
    first[3] = {std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.0f};
    const PlanePose poseA{-3.0f, 1.0f, -9.0f, 10.0f, 20.0f};
    const PlanePose poseB{4.0f, -1.0f, -7.0f, 0.0f, -30.0f};
    std::vector<LinkPair> all;
    for (int r = 0; r < rows; ++r)
        all.push_back({r, r % 5 == 4 ? rows + 2 : r}); // some ends the second plane lacks

    // Runs the same steps on either kind of plane items. The pairs are sampled afresh in each call
    // because dropUnplaced edits them in place. Sampling comes before dropping; swapping the two
    // would select other links than the ones whose ends are listed below.
    const auto curvesOf = [&](const LinkCurves::PlaneItems& a, const LinkCurves::PlaneItems& b) {
        std::vector<LinkPair> pairs = LinkRecords::sample(all, static_cast<std::size_t>(budget));
        LinkCurves::dropUnplaced(a, b, pairs);
        std::vector<Point3> points;
        TestSupport::captureStdout([&] { LinkCurves::appendPairCurves(a, b, pairs, points); });
        return points;
    };
    const std::vector<Point3> whole =
        curvesOf(LinkCurves::planeItems(poseA, first), LinkCurves::planeItems(poseB, second));

    std::vector<int> listedA;
    std::vector<int> listedB;
    // The lists are taken from the sample as it is, with repeated items and with items past the
    // end of the second plane. listedItems has to cope with both.
    for (const LinkPair& pair : LinkRecords::sample(all, static_cast<std::size_t>(budget))) {
        listedA.push_back(pair.itemA);
        listedB.push_back(pair.itemB);
    }
    // The lookup indexes without a range check, so it may be called only for items below the row
    // count that is passed along with it.
    const auto anchorIn = [](const std::vector<Point3>& anchors) {
        return [&anchors](int item) { return anchors[static_cast<std::size_t>(item)]; };
    };
    const std::vector<Point3> listed =
        curvesOf(LinkCurves::listedItems(poseA, rows, listedA, anchorIn(first)),
                 LinkCurves::listedItems(poseB, rows, listedB, anchorIn(second)));

    // Without this, two empty results would count as equal and the test would prove nothing.
    QVERIFY(!whole.empty());
    QCOMPARE(listed.size(), whole.size());
    // Compares the raw bytes, so a change in rounding or in the sign of a zero fails too. The
    // sizes were compared first, which keeps memcmp inside both arrays.
    QCOMPARE(std::memcmp(listed.data(), whole.data(), whole.size() * sizeof(Point3)), 0);
}

// A link to an item the plane does not have is reported on stdout but still drawn: its curve
// starts at the known item and ends at (-1, -1, -1).
void LinksTest::unknownItem()
{
    const std::vector<Point3> a{{1, 2, 3}};
    const std::vector<Point3> b{{4, 5, 6}};
    std::vector<Point3> points;
    const QByteArray printed = TestSupport::captureStdout([&] {
        LinkCurves::appendPairCurves(LinkCurves::groupedItems(a), LinkCurves::groupedItems(b),
                                     {{0, 3}}, points);
    });
    QVERIFY(printed.contains("\nError: point not found!"));
    QCOMPARE(points.front(), a[0]);
    // The extra parentheses keep the commas of the braced point from being read as separate macro
    // arguments.
    QCOMPARE(points.back(), (Point3{-1, -1, -1}));
}

// The divisor is the number of points, 48, and not the 47 steps between them, so the last point
// stops at 47/48 green.
void LinksTest::colours_data()
{
    // Point K of a curve of 48 points is (1 - K/48, K/48, 0), written out.
    QTest::addColumn<int>("point");
    QTest::addColumn<Point3>("colour");
    QTest::newRow("first: pure red") << 0 << Point3{1.0f, 0.0f, 0.0f};
    QTest::newRow("second") << 1 << Point3{0.9791667f, 0.0208333f, 0.0f};
    QTest::newRow("quarter way") << 12 << Point3{0.75f, 0.25f, 0.0f};
    QTest::newRow("half way") << 24 << Point3{0.5f, 0.5f, 0.0f};
    QTest::newRow("one before last") << 46 << Point3{0.0416667f, 0.9583333f, 0.0f};
    QTest::newRow("last: short of pure green") << 47 << Point3{0.0208333f, 0.9791667f, 0.0f};
}

void LinksTest::colours()
{
    QFETCH(int, point);
    QFETCH(Point3, colour);
    // The expected colours are written with seven decimals, so they are compared with a tolerance
    // that covers this rounding.
    const auto near = [](const Point3& a, const Point3& b) {
        return std::abs(a.x - b.x) < 1e-6f && std::abs(a.y - b.y) < 1e-6f &&
               std::abs(a.z - b.z) < 1e-6f;
    };
    const int n = LinkCurves::pointsPerCurve;
    // The table was worked out for 48 points per curve. If that constant changes, this line fails
    // first and says that the table has to be redone.
    QCOMPARE(n, 48);
    QVERIFY2(near(LinkCurves::colourAt(point), colour),
             describe(LinkCurves::colourAt(point)).constData());

    // The array the curves are drawn with, grown in two steps: every curve starts red again.
    std::vector<float> colours;
    // The second call has to extend an array that already holds one curve. Three curves of 48
    // points with three floats each make 432 values.
    LinkCurves::fillColours(colours, 1);
    LinkCurves::fillColours(colours, 3);
    QCOMPARE(colours.size(), std::size_t(3 * n * 3));
    for (int c = 0; c < 3; ++c) {
        // The offset counts whole curves first, then points, then floats: point 12 of curve 2
        // starts at (96 + 12) * 3 = 324.
        const std::size_t at = static_cast<std::size_t>(c * n + point) * 3;
        const Point3 drawn{colours[at], colours[at + 1], colours[at + 2]};
        QVERIFY2(near(drawn, colour), (QByteArray::number(c) + ": " + describe(drawn)).constData());
    }
}

// A link is dropped when either of its ends is a known item with a coordinate that is not finite.
// The links that stay keep their order.
void LinksTest::unplacedItemsHaveNoLinks_data()
{
    QTest::addColumn<std::vector<Point3>>("first");
    QTest::addColumn<std::vector<Point3>>("second");
    QTest::addColumn<std::vector<LinkPair>>("pairs");
    QTest::addColumn<std::vector<LinkPair>>("kept");

    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Point3> placed{{0, 0, -10}, {1, 0, -10}, {2, 0, -10}};
    QTest::newRow("all placed") << placed << placed << std::vector<LinkPair>{{0, 2}, {1, 1}, {2, 0}}
                                << std::vector<LinkPair>{{0, 2}, {1, 1}, {2, 0}};
    // Item 1 is the first end of two links, and both go, although their second ends are well
    // placed.
    QTest::newRow("NaN on the first plane")
        << std::vector<Point3>{{0, 0, -10}, {notANumber, notANumber, notANumber}, {2, 0, -10}}
        << placed << std::vector<LinkPair>{{0, 0}, {1, 1}, {2, 2}, {1, 0}}
        << std::vector<LinkPair>{{0, 0}, {2, 2}};
    // One infinite coordinate is enough to make the item unplaced, and a bad second end removes a
    // link just as a bad first end does.
    QTest::newRow("infinite on the second plane")
        << placed << std::vector<Point3>{{inf, 0, -10}, {1, 0, -10}, {2, 0, -10}}
        << std::vector<LinkPair>{{0, 0}, {1, 1}, {2, 0}} << std::vector<LinkPair>{{1, 1}};
    // An item past the end is not dropped here: resolving its end reports it.
    QTest::newRow("unknown item stays")
        << placed << placed << std::vector<LinkPair>{{5, 0}, {0, -1}}
        << std::vector<LinkPair>{{5, 0}, {0, -1}};
}

void LinksTest::unplacedItemsHaveNoLinks()
{
    QFETCH(std::vector<Point3>, first);
    QFETCH(std::vector<Point3>, second);
    QFETCH(std::vector<LinkPair>, pairs);
    QFETCH(std::vector<LinkPair>, kept);
    const LinkCurves::PlaneItems a = LinkCurves::groupedItems(first);
    const LinkCurves::PlaneItems b = LinkCurves::groupedItems(second);
    // Edits the list in place, so pairs holds the surviving links from here on.
    LinkCurves::dropUnplaced(a, b, pairs);
    QCOMPARE(pairs, kept);
    // What is left is drawn with finite points only, apart from the reported unknown ones.
    std::vector<Point3> curves;
    // The row with unknown items prints errors while its curves are built. Their ends become (-1,
    // -1, -1), which is finite, so the loop below can check those curves as well.
    TestSupport::captureStdout([&] { LinkCurves::appendPairCurves(a, b, pairs, curves); });
    for (const Point3& p : curves)
        QVERIFY2(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z),
                 describe(p).constData());
}

void LinksTest::sameAsLiteral_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("firstItems");
    QTest::addColumn<int>("secondItems");
    QTest::addColumn<int>("links");

    QTest::newRow("map and pie") << 1 << 60 << 4 << 60;
    QTest::newRow("pie and map") << 2 << 5 << 80 << 80;
    QTest::newRow("pie and pie") << 3 << 3 << 6 << 50;
    // With 200 links over at most 13 item numbers on either side, many ends must coincide.
    QTest::newRow("maps, many shared anchors") << 4 << 12 << 12 << 200;
    QTest::newRow("no shared ends") << 5 << 400 << 400 << 40;
    QTest::newRow("single link") << 6 << 3 << 3 << 1;
    // No links means no points and no segments, so the size checks must hold at zero and the
    // comparison loop does not run.
    QTest::newRow("no links") << 7 << 3 << 3 << 0;
}

// Ends drawn from small pools, so equal points are common: both zeros, NaN, the point of an
// unknown item, and items past the end of a plane.
void LinksTest::sameAsLiteral()
{
    QFETCH(int, seed);
    QFETCH(int, firstItems);
    QFETCH(int, secondItems);
    QFETCH(int, links);

    std::mt19937 random(static_cast<unsigned>(seed));
    // Holds values whose comparison is special, and few of them, so that whole points repeat. The
    // two zeros compare equal but have different bits, which shows whether a shared end keeps its
    // own coordinates.
    const std::vector<float> pool{0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 2.75f, -3.25f, notANumber};
    auto coordinate = [&] {
        std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
        std::uniform_real_distribution<float> free(-5.0f, 5.0f);
        // About one coordinate in three is drawn freely, the others come from the pool.
        return random() % 3 == 0 ? free(random) : pool[pick(random)];
    };
    // Braces evaluate their elements from left to right, so x, y and z take their random numbers
    // in a fixed order and a seed gives the same plane again.
    auto plane = [&](int count) {
        std::vector<Point3> world;
        for (int i = 0; i < count; ++i)
            world.push_back({coordinate(), coordinate(), coordinate()});
        return world;
    };

    for (int scene = 0; scene < 20; ++scene) {
        const std::vector<Point3> a = plane(firstItems);
        const std::vector<Point3> b = plane(secondItems);
        std::vector<LinkPair> pairs;
        // Now and then an item past the end of its plane.
        std::uniform_int_distribution<int> itemA(0, firstItems);
        // The upper bound of this distribution is included, so secondItems itself can come up: one
        // past the last valid index.
        std::uniform_int_distribution<int> itemB(0, secondItems);
        for (int k = 0; k < links; ++k)
            pairs.push_back({itemA(random), itemB(random)});
        compareWithLiteral(a, b, pairs);
        // A failed QCOMPARE or QFAIL inside the helper returns from the helper only. Without this
        // check the remaining scenes would still run after a failure.
        if (QTest::currentTestFailed())
            return;
    }
}

// The same through the plane transform: random poses, a pie-like plane with few slices, map
// anchors that repeat, bars whose height is NaN.
void LinksTest::sameAsLiteralThroughPlanes()
{
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> position(-12.0f, 12.0f);
    std::uniform_real_distribution<float> angle(-90.0f, 90.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);

    for (int scene = 0; scene < 40; ++scene) {
        // Half of the poses are turned and the others have both angles at zero, so both kinds of
        // plane are covered. The third value is at most -3, since position stays between -12 and
        // 12.
        auto pose = [&] {
            const bool turned = random() % 2 == 0;
            return PlanePose{position(random), position(random), -position(random) - 15.0f,
                             turned ? angle(random) : 0.0f, turned ? angle(random) : 0.0f};
        };
        const PlanePose poseA = pose();
        const PlanePose poseB = pose();

        std::vector<Point3> map;
        for (int i = 0; i < 300; ++i) {
            // The first anchor has to be a new one: with an empty map the remainder below would
            // divide by zero. Later, about one anchor in four repeats an earlier one exactly,
            // giving shared ends with different item numbers.
            if (i > 0 && random() % 4 == 0)
                map.push_back(map[random() % map.size()]);
            else
                map.push_back({unit(random), unit(random), 0.0f});
        }
        std::vector<Point3> pie;
        for (int j = 0; j < 5; ++j)
            pie.push_back({unit(random), unit(random), 0.0f});
        // The bars stand at the map's anchors, and the height of each seventh one, starting with
        // the first, is missing. Those links are not dropped here, so NaN goes through the
        // transform and the curves on both sides.
        std::vector<Point3> bars = map;
        for (std::size_t i = 0; i < bars.size(); i += 7)
            bars[i].y = notANumber;

        // The two remainders give all four combinations of map or bars with bars or pie within any
        // six scenes in a row.
        const std::vector<Point3>& first = scene % 2 == 0 ? map : bars;
        const std::vector<Point3>& second = scene % 3 == 0 ? bars : pie;
        std::vector<LinkPair> pairs;
        // The remainders keep both items inside their planes, so no unknown item is reported here.
        // With 300 links onto 5 slices, the pie scenes have many shared ends.
        for (int row = 0; row < 300; ++row)
            pairs.push_back({static_cast<int>(random() % first.size()),
                             static_cast<int>(random() % second.size())});

        std::vector<Point3> fast;
        LinkCurves::appendPairCurves(LinkCurves::planeItems(poseA, first),
                                     LinkCurves::planeItems(poseB, second), pairs, fast);
        std::vector<Point3> literal;
        LiteralLinks::drawPair(
            [&](int item) { return LiteralLinks::itemInWorld(poseA, first, item); },
            [&](int item) { return LiteralLinks::itemInWorld(poseB, second, item); }, pairs,
            [&](const LiteralLinks::Segment& s) {
                // The reference reports segments, while the fast side stores points. The start is
                // kept only when a new curve begins, at a multiple of 48 points; 1 start and 47
                // ends then make one curve. This relies on the segments arriving in order, curve
                // by curve.
                if (literal.size() % LinkCurves::pointsPerCurve == 0)
                    literal.push_back(s.from);
                literal.push_back(s.to);
            });
        QCOMPARE(fast.size(), literal.size());
        for (std::size_t i = 0; i < fast.size(); ++i) {
            // Bits are compared because the missing bar heights put NaN into some points, and NaN
            // fails an ordinary comparison even when both sides agree.
            if (!sameBits(fast[i], literal[i]))
                QFAIL(("point " + QByteArray::number(qulonglong(i)) + ": " + describe(fast[i]) +
                       " vs " + describe(literal[i]))
                          .constData());
        }
    }
}

// The class with Q_OBJECT is defined in a source file, not in a header, so its generated moc code
// is included below, after the full class definition.
PLEXIMA_TEST_MAIN(LinksTest)
#include "tst_links.moc"
