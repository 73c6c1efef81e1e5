#include "TestSupport.h"

#include "links/LinkRecords.h"
#include "links/RowPick.h"

#include <QApplication>
#include <QtTest>

using Rows = std::vector<int>;
Q_DECLARE_METATYPE(Rows)

namespace {

// A pie's record: row r links to slice slices[r] (LinkRecord::none for no slice).
LinkRecord pieOf(const Rows& slices)
{
    LinkRecord record;
    record.rows = static_cast<int>(slices.size());
    for (int s : slices)
        record.smallItems.push_back(s == LinkRecord::none ? LinkRecord::smallNone
                                                          : static_cast<std::uint8_t>(s));
    return record;
}

} // namespace

class RowPickTest : public QObject
{
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void itemsAndRows();
    void pickedLinks();
};

// A pick goes through the steps a user takes: each row of the table starts from the pick
// `start`, applies one step and must leave `expected`, changing the version only when the rows
// changed.
void RowPickTest::steps_data()
{
    QTest::addColumn<Rows>("start");
    QTest::addColumn<QByteArray>("step");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<Rows>("expected");

    QTest::newRow("add to nothing, sorted, duplicates once")
        << Rows{} << QByteArray("add") << Rows{5, 2, 5, 9} << Rows{2, 5, 9};
    QTest::newRow("add merges") << Rows{1, 4} << QByteArray("add") << Rows{3, 4, 8}
                                << Rows{1, 3, 4, 8};
    QTest::newRow("add nothing new") << Rows{1, 4} << QByteArray("add") << Rows{4} << Rows{1, 4};
    QTest::newRow("negative rows are none")
        << Rows{} << QByteArray("add") << Rows{-1, 2} << Rows{2};
    QTest::newRow("toggle in: some rows missing")
        << Rows{1, 2} << QByteArray("toggle") << Rows{2, 3} << Rows{1, 2, 3};
    QTest::newRow("toggle out: all rows picked")
        << Rows{1, 2, 3} << QByteArray("toggle") << Rows{3, 1} << Rows{2};
    QTest::newRow("toggle the last item out")
        << Rows{7} << QByteArray("toggle") << Rows{7} << Rows{};
    QTest::newRow("toggle nothing") << Rows{7} << QByteArray("toggle") << Rows{} << Rows{7};
    QTest::newRow("remove") << Rows{1, 2, 3} << QByteArray("remove") << Rows{2, 9} << Rows{1, 3};
    QTest::newRow("replace") << Rows{1, 2, 3} << QByteArray("replace") << Rows{8, 0} << Rows{0, 8};
    QTest::newRow("clear") << Rows{1, 2, 3} << QByteArray("clear") << Rows{} << Rows{};
    QTest::newRow("clear nothing") << Rows{} << QByteArray("clear") << Rows{} << Rows{};
}

void RowPickTest::steps()
{
    QFETCH(Rows, start);
    QFETCH(QByteArray, step);
    QFETCH(Rows, rows);
    QFETCH(Rows, expected);

    RowPick pick;
    pick.replace(start);
    const auto version = pick.version();
    bool changed = false;
    if (step == "add")
        changed = pick.add(rows);
    else if (step == "toggle")
        changed = pick.toggle(rows);
    else if (step == "remove")
        changed = pick.remove(rows);
    else if (step == "replace")
        changed = pick.replace(rows);
    else
        changed = pick.clear();

    QCOMPARE(pick.rows(), expected);
    QCOMPARE(pick.count(), int(expected.size()));
    QCOMPARE(pick.empty(), expected.empty());
    QCOMPARE(changed, expected != start);
    QCOMPARE(pick.version() != version, changed);
    for (int r : expected)
        QVERIFY(pick.contains(r));
}

// A bar chart's item is its row; a pie's items are slices that many rows share. The items lit
// by a pick and the rows of a picked item go through the plane's link record.
void RowPickTest::itemsAndRows()
{
    const LinkRecord bars = LinkRecords::rowRecord(6);
    const LinkRecord pie = pieOf({0, 1, 1, LinkRecord::none, 2, 0});

    RowPick pick;
    pick.replace({1, 3, 5, 40});
    QCOMPARE(pick.itemsOn(bars), (Rows{1, 3, 5})); // row 40 is past the table
    QCOMPARE(pick.itemsOn(pie), (Rows{0, 1}));     // row 3 stands in no slice

    QCOMPARE(RowPick::rowsOf(bars, {2, 4, 9}), (Rows{2, 4}));
    QCOMPARE(RowPick::rowsOf(pie, {1}), (Rows{1, 2}));
    QCOMPARE(RowPick::rowsOf(pie, {0, 2}), (Rows{0, 4, 5}));
    QCOMPARE(RowPick::rowsOf(pie, {}), Rows{});

    // A shift+click on a slice whose rows are all picked takes them out again.
    pick.replace({0, 1, 2, 5});
    QVERIFY(pick.toggle(RowPick::rowsOf(pie, {1})));
    QCOMPARE(pick.rows(), (Rows{0, 5}));
}

// The links of picked rows are those rows' links, in row order, and nothing else: the same
// pairs the full list holds for them.
void RowPickTest::pickedLinks()
{
    const LinkRecord bars = LinkRecords::rowRecord(6);
    const LinkRecord pie = pieOf({0, 1, 1, LinkRecord::none, 2, 0});
    const std::vector<LinkPair> all = LinkRecords::pairs(bars, pie, nullptr, 0, 6);

    const std::vector<LinkPair> picked = LinkRecords::pickedPairs(bars, pie, {1, 3, 5, 8}, 6);
    QCOMPARE(picked, (std::vector<LinkPair>{{1, 1}, {5, 0}}));
    for (const LinkPair& p : picked)
        QVERIFY(std::find(all.begin(), all.end(), p) != all.end());
    // A table that shrank below the records: rows past it have no links.
    QCOMPARE(LinkRecords::pickedPairs(bars, pie, {1, 5}, 3), (std::vector<LinkPair>{{1, 1}}));
    QVERIFY(LinkRecords::pickedPairs(bars, pie, {}, 6).empty());
}

PLEXIMA_TEST_MAIN(RowPickTest)
#include "tst_rowpick.moc"
