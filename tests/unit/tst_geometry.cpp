/*
 * Checks the plane mapping in two stages: plane units to local coordinates and back, then local
 * coordinates to world under a pose and back. Data functions feed the first two tests row by row,
 * while the last pins down turn direction and order, which a round trip alone cannot reveal.
 */
#include "TestSupport.h"

#include "planes/PlaneGeometry.h"

#include <QApplication>
#include <QtTest>

class GeometryTest : public QObject
{
    Q_OBJECT

private slots:
    void planeUnits_data();
    void planeUnits();
    void roundTrip_data();
    void roundTrip();
    void turns();
};

void GeometryTest::planeUnits_data()
{
    QTest::addColumn<float>("u");
    QTest::addColumn<float>("v");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    // The local origin is the top right corner, so x = 4(u - 1) and y = 3(v - 1): u = v = 0.5
    // gives (-2, -1.5).
    QTest::newRow("bottom left") << 0.0f << 0.0f << -4.0f << -3.0f;
    QTest::newRow("top right") << 1.0f << 1.0f << 0.0f << 0.0f;
    QTest::newRow("centre") << 0.5f << 0.5f << -2.0f << -1.5f;
}

void GeometryTest::planeUnits()
{
    QFETCH(float, u);
    QFETCH(float, v);
    QFETCH(float, x);
    QFETCH(float, y);
    const Point3 local = PlaneGeometry::planeUnitsToLocal(u, v);
    // QCOMPARE's float tolerance is relative, so an expected 0 must be hit exactly.
    QCOMPARE(local.x, x);
    QCOMPARE(local.y, y);
    const Point3 back = PlaneGeometry::localToPlaneUnits(local);
    QCOMPARE(back.x, u);
    QCOMPARE(back.y, v);
}

void GeometryTest::roundTrip_data()
{
    QTest::addColumn<PlanePose>("pose");
    QTest::newRow("identity") << PlanePose{};
    // Position comes first, then the turns about x and y in degrees.
    QTest::newRow("moved") << PlanePose{-2.0f, 4.0f, -10.0f, 0.0f, 30.0f};
    QTest::newRow("both turns") << PlanePose{1.0f, -2.0f, -7.0f, -45.0f, 80.0f};
    QTest::newRow("clamped") << PlanePose{0.0f, 0.0f, -3.0f, 90.0f, -90.0f};
}

void GeometryTest::roundTrip()
{
    QFETCH(PlanePose, pose);
    // The third point lies off the plane, so losing depth would show.
    for (const Point3 local : {Point3{-4, -3, 0}, Point3{0, 0, 0}, Point3{-1.5f, -0.25f, 0.3f}}) {
        const Point3 back =
            PlaneGeometry::worldToLocal(pose, PlaneGeometry::localToWorld(pose, local));
        QVERIFY(qAbs(back.x - local.x) < 1e-5f);
        QVERIFY(qAbs(back.y - local.y) < 1e-5f);
        QVERIFY(qAbs(back.z - local.z) < 1e-5f);
    }
}

void GeometryTest::turns()
{
    // A quarter turn about y takes the local -x axis to +z (counter-clockwise seen from +y), and
    // the turn about x is applied before the turn about y.
    const Point3 p = PlaneGeometry::localToWorld({0, 0, 0, 0, 90}, {-4, 0, 0});
    QVERIFY(qAbs(p.x) < 1e-5f && qAbs(p.z - 4.0f) < 1e-5f);
    const Point3 q = PlaneGeometry::localToWorld({0, 0, 0, 90, 90}, {0, -3, 0});
    // about x: (0, -3, 0) -> (0, 0, -3); then about y: (0, 0, -3) -> (-3, 0, 0)
    QVERIFY(qAbs(q.x + 3.0f) < 1e-5f && qAbs(q.y) < 1e-5f && qAbs(q.z) < 1e-5f);
    // The centre of a plane at the start proposal, turned 30 degrees.
    const Point3 c = PlaneGeometry::centerInWorld({-2, 4, -10, 0, 30});
    // Turning about y keeps height: 4 - 1.5 = 2.5.
    QVERIFY(qAbs(c.y - 2.5f) < 1e-5f);
}

PLEXIMA_TEST_MAIN(GeometryTest)
#include "tst_geometry.moc"
