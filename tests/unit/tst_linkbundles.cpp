#include "data/DataTable.h"
#include "links/LinkBundles.h"
#include "links/LinkCurves.h"
#include "links/LinkRecords.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

constexpr float nowhere = std::numeric_limits<float>::quiet_NaN();

// A table whose column 0 is a name and column 1 the group text of each row, then a number.
DataTable groupTable(const std::vector<const char*>& names, const std::vector<const char*>& groups)
{
    DataTable table;
    std::vector<std::vector<DataCell>> records;
    for (std::size_t r = 0; r < names.size(); ++r) {
        DataCell name;
        name.text = QString::fromUtf8(names[r]);
        name.type = ColumnType::String;
        DataCell group;
        group.text = QString::fromUtf8(groups[r]);
        group.type = ColumnType::String;
        DataCell number;
        number.value = float(r);
        number.type = ColumnType::Float;
        records.push_back({name, group, number});
    }
    table.setContent({QStringLiteral("name"), QStringLiteral("state"), QStringLiteral("n")},
                     {ColumnType::String, ColumnType::String, ColumnType::Float},
                     std::move(records));
    return table;
}

float distance(const Point3& a, const Point3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// A perspective projection as the view sets it: a field of 60 degrees, near 1, far 1000.
std::array<float, 16> perspective(float width, float height)
{
    const float f = 1.0f / std::tan(30.0f * 3.14159265f / 180.0f);
    const float nearPlane = 1.0f;
    const float farPlane = 1000.0f;
    std::array<float, 16> m{};
    m[0] = f / (width / height);
    m[5] = f;
    m[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
    m[11] = -1.0f;
    m[14] = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    return m;
}

} // namespace

class LinkBundlesTest : public QObject
{
    Q_OBJECT

private slots:
    void groups_data();
    void groups();
    void centres();
    void ropeJoinsTheGroupsLinks_data();
    void ropeJoinsTheGroupsLinks();
    void curvesOfUngroupedRows();
    void ropesOfAPair();
    void ropeAt_data();
    void ropeAt();
    void ropeText();
};

void LinkBundlesTest::groups_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<std::vector<int>>("rowGroup");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("by state: first seen first, empty text in none")
        << 1 << std::vector<int>{0, -1, 1, 0, 1}
        << QStringList{QStringLiteral("Ohio"), QStringLiteral("Iowa")};
    QTest::newRow("by name: a group per row")
        << 0 << std::vector<int>{0, 1, 2, 3, 4}
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                       QStringLiteral("d"), QStringLiteral("e")};
    QTest::newRow("a column of numbers groups nothing")
        << 2 << std::vector<int>{-1, -1, -1, -1, -1} << QStringList{};
    QTest::newRow("no such column") << 7 << std::vector<int>{} << QStringList{};
    QTest::newRow("none") << -1 << std::vector<int>{} << QStringList{};
}

void LinkBundlesTest::groups()
{
    QFETCH(int, column);
    QFETCH(std::vector<int>, rowGroup);
    QFETCH(QStringList, names);
    const DataTable table =
        groupTable({"a", "b", "c", "d", "e"}, {"Ohio", "", "Iowa", "Ohio", "Iowa"});
    const LinkBundles bundles = LinkBundles::byColumn(table, column);
    QCOMPARE(bundles.rowGroup, rowGroup);
    QCOMPARE(QStringList(bundles.names.begin(), bundles.names.end()), names);
    QCOMPARE(bundles.active(), !names.isEmpty());
    QCOMPARE(bundles.column, column >= 0 && column < 3 ? column : -1);
    QCOMPARE(bundles.groupOf(99), -1);
}

void LinkBundlesTest::centres()
{
    // Rows 0 and 3 are Ohio, 2 and 4 Iowa, 1 in no group.
    const LinkBundles bundles = LinkBundles::byColumn(
        groupTable({"a", "b", "c", "d", "e"}, {"Ohio", "", "Iowa", "Ohio", "Iowa"}), 1);
    const LinkRecord map = LinkRecords::rowRecord(5);
    // Row 4 has no place on the map: Iowa's centre is row 2's alone.
    const std::vector<Point3> regions{
        {0.1f, 0.2f, 0}, {0.9f, 0.9f, 0}, {0.5f, 0.5f, 0}, {0.3f, 0.6f, 0}, {nowhere, nowhere, 0}};
    // A pie: rows 0, 1 and 4 in slice 1, row 2 in slice 0, row 3 in none.
    LinkRecord pie;
    pie.rows = 5;
    pie.smallItems = {1, 1, 0, LinkRecord::smallNone, 1};
    const std::vector<Point3> slices{{0.25f, 0.75f, 0}, {0.75f, 0.25f, 0}};

    const LinkBundles::Centres mapToMap = bundles.centres(map, regions, map, regions, 5);
    QCOMPARE(mapToMap.rows, (std::vector<int>{2, 1}));
    QCOMPARE(mapToMap.first[0].x, 0.2f);
    QCOMPARE(mapToMap.first[0].y, 0.4f);
    QCOMPARE(mapToMap.second[1], (Point3{0.5f, 0.5f, 0}));

    // Ohio is row 0 alone between map and pie (row 3 has no slice), Iowa row 2 alone.
    const LinkBundles::Centres mapToPie = bundles.centres(map, regions, pie, slices, 5);
    QCOMPARE(mapToPie.rows, (std::vector<int>{1, 1}));
    QCOMPARE(mapToPie.first[0], regions[0]);
    QCOMPARE(mapToPie.second[0], slices[1]);
    QCOMPARE(mapToPie.second[1], slices[0]);
    QCOMPARE(bundles.rowsOf(0, map, regions, map, regions, 5), (std::vector<int>{0, 3}));
    QCOMPARE(bundles.rowsOf(0, map, regions, pie, slices, 5), (std::vector<int>{0}));
    // rows past the row count are not read
    QCOMPARE(bundles.centres(map, regions, map, regions, 1).rows, (std::vector<int>{1, 0}));

    // The world centres are the plane-unit centres placed like any item.
    const PlanePose pose{1.0f, 2.0f, -9.0f, 10.0f, 30.0f};
    const LinkBundles::Centres world = LinkBundles::inWorld(mapToMap, pose, pose);
    const Point3 expected = PlaneGeometry::localToWorld(
        pose, PlaneGeometry::planeUnitsToLocal(mapToMap.first[0].x, mapToMap.first[0].y));
    QCOMPARE(world.first[0], expected);
}

void LinkBundlesTest::ropeJoinsTheGroupsLinks_data()
{
    QTest::addColumn<float>("tightness");

    QTest::newRow("tight: one rope") << 1.0f;
    QTest::newRow("default") << LinkBundles().tightness;
    QTest::newRow("half") << 0.5f;
    QTest::newRow("loose: straight") << 0.0f;
}

// Two links 2 apart end to end, their group's centres between them: at the middle each link
// lies on its rope as far as the tightness says, and on its straight line for the rest.
void LinkBundlesTest::ropeJoinsTheGroupsLinks()
{
    QFETCH(float, tightness);
    LinkBundles bundles;
    bundles.tightness = tightness;
    const Point3 ca{1, 0, 0};
    const Point3 cb{1, 0, -10};
    Point3 curves[2][LinkCurves::pointsPerCurve];
    const Point3 ends[2][2] = {{{0, 0, 0}, {0, 0, -10}}, {{2, 0, 0}, {2, 0, -10}}};
    for (int k = 0; k < 2; ++k) {
        const LinkBundles::Control control = bundles.controlPoints(ends[k][0], ca, cb, ends[k][1]);
        LinkCurves::smoothPath(control.data(), curves[k]);
        // the ends are exact, whatever the path between them
        QCOMPARE(curves[k][0], ends[k][0]);
        QCOMPARE(curves[k][LinkCurves::pointsPerCurve - 1], ends[k][1]);
    }
    constexpr int middle = LinkCurves::pointsPerCurve / 2;
    const float apart = distance(curves[0][middle], curves[1][middle]);
    QVERIFY2(std::fabs(apart - (1.0f - tightness) * 2.0f) <= 1e-4f,
             qPrintable(QString::number(apart)));
    // the middle of a rope lies on the line between the group's centres
    const Point3 mid{(curves[0][middle].x + curves[1][middle].x) / 2,
                     (curves[0][middle].y + curves[1][middle].y) / 2, 0};
    QCOMPARE(mid.x, 1.0f);
    QCOMPARE(mid.y, 0.0f);
}

void LinkBundlesTest::curvesOfUngroupedRows()
{
    // Rows 0 and 2 share a group, row 1 has none, and a link without a row (-1) none either.
    const LinkBundles bundles =
        LinkBundles::byColumn(groupTable({"a", "b", "c"}, {"Ohio", "", "Ohio"}), 1);
    const LinkCurves::PlaneItems a = LinkCurves::groupedItems({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    const LinkCurves::PlaneItems b = LinkCurves::groupedItems({{0, 1, -5}, {1, 1, -5}, {3, 1, -5}});
    const std::vector<LinkPair> pairs{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {1, 0, -1}};
    LinkBundles::Centres ropes;
    ropes.rows = {2};
    ropes.first = {{1, 0, 0}};
    ropes.second = {{1.5f, 1, -5}};

    std::vector<Point3> plain;
    LinkCurves::appendPairCurves(a, b, pairs, plain);
    std::vector<Point3> bundled;
    QCOMPARE(bundles.appendCurves(a, b, pairs, ropes, bundled), 4);
    QCOMPARE(bundled.size(), plain.size());
    constexpr std::size_t n = LinkCurves::pointsPerCurve;
    for (std::size_t link : {std::size_t(1), std::size_t(3)}) {
        for (std::size_t k = 0; k < n; ++k)
            QCOMPARE(bundled[link * n + k], plain[link * n + k]);
    }
    // the group's links leave their straight line, and keep their ends
    QVERIFY(bundled[n / 2] != plain[n / 2]);
    QCOMPARE(bundled[2 * n], (Point3{2, 0, 0}));
    QCOMPARE(bundled[3 * n - 1], (Point3{3, 1, -5}));

    // A group without a rope in this pair (no linked rows) is drawn as without bundling.
    ropes.rows = {0};
    bundled.clear();
    bundles.appendCurves(a, b, pairs, ropes, bundled);
    QCOMPARE(bundled, plain);
}

void LinkBundlesTest::ropesOfAPair()
{
    const LinkBundles bundles = LinkBundles::byColumn(
        groupTable({"a", "b", "c", "d"}, {"Ohio", "Iowa", "Ohio", "Utah"}), 1);
    LinkBundles::Centres centres;
    centres.rows = {2, 1, 0};
    centres.first = {{0, 0, 0}, {5, 0, 0}, {}};
    centres.second = {{0, 0, -10}, {5, 0, -10}, {}};
    // Rows 0 and 2 drawn (Ohio), Iowa's row not among the links, Utah without a rope.
    std::vector<LinkBundles::Rope> ropes;
    bundles.collectRopes({{0, 0, 0}, {2, 2, 2}, {3, 3, 3}}, centres, nullptr, nullptr, ropes);
    QCOMPARE(ropes.size(), std::size_t(1));
    QCOMPARE(ropes[0].group, 0);
    QCOMPARE(ropes[0].links, 2);
    // the rope's middle part, between its ends at the group's centres
    QCOMPARE(ropes[0].from.z, -10.0f * LinkBundles::reach);
    QCOMPARE(ropes[0].to.z, -10.0f * (1.0f - LinkBundles::reach));
}

void LinkBundlesTest::ropeAt_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<int>("expected");

    // Rope 0 runs across the middle of the view, rope 1 above it, rope 2 behind the eye.
    QTest::newRow("on rope 0") << 400.0f << 300.0f << 0;
    QTest::newRow("3 pixels off rope 0") << 420.0f << 303.0f << 0;
    QTest::newRow("between the ropes") << 400.0f << 285.0f << -1;
    QTest::newRow("nearer rope 1") << 400.0f << 271.0f << 1;
    QTest::newRow("past rope 0's end, in line") << 700.0f << 300.0f << -1;
    QTest::newRow("nowhere near") << 100.0f << 500.0f << -1;
}

void LinkBundlesTest::ropeAt()
{
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(int, expected);
    const float width = 800.0f;
    const float height = 600.0f;
    const std::array<float, 16> projection = perspective(width, height);
    // At depth 10 a world unit is (300 / tan 30°) / 10 ≈ 52 pixels.
    std::vector<LinkBundles::Rope> ropes(3);
    ropes[0].from = {-2, 0, -10};
    ropes[0].to = {2, 0, -10};
    ropes[1].from = {-2, 0.5f, -10};
    ropes[1].to = {2, 0.5f, -10};
    ropes[2].from = {-2, -3, 5};
    ropes[2].to = {2, -3, -10};
    QCOMPARE(LinkBundles::ropeAt(ropes, x, y, width, height, projection.data(), 4.0f), expected);
}

void LinkBundlesTest::ropeText()
{
    const DataTable table = groupTable({"Adair", "Allen", "Ada", "Boone", "Bath", "Bell", "Clay"},
                                       {"KY", "KY", "ID", "KY", "KY", "KY", "KY"});
    const LinkBundles bundles = LinkBundles::byColumn(table, 1);
    LinkBundles::Rope rope;
    rope.group = 1;
    QCOMPARE(bundles.ropeText(rope, {2}, table), QStringLiteral("ID (state)\n1 row\nAda"));
    rope.group = 0;
    QCOMPARE(bundles.ropeText(rope, {0, 1, 3, 4, 5, 6}, table),
             QStringLiteral("KY (state)\n6 rows\nAdair\nAllen\nBoone\nBath\nBell\n\u2026"));
    rope.group = 5;
    QCOMPARE(bundles.ropeText(rope, {}, table), QString());
}

QTEST_APPLESS_MAIN(LinkBundlesTest)
#include "tst_linkbundles.moc"
