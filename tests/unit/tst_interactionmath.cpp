/*
 * Checks the arithmetic that moves planes and finds what the mouse points at: the animated flight
 * between two poses, the states and drags of the handles, and the way back from a window position
 * to a point in space. The projection tests go in a circle: they build a matrix with
 * perspective(), project a known point by hand and expect Unprojection to return that point. The
 * matrix and the view size are passed in as plain numbers, so these tests read nothing from
 * OpenGL.
 */
#include "TestSupport.h"

#include "common/SceneTypes.h"
#include "planes/Handles.h"
#include "planes/PoseAnimation.h"
#include "planes/Unprojection.h"

#include <QApplication>
#include <QtTest>

#include <cmath>

using States = std::array<int, 5>;
// addColumn needs the type known to Qt's meta types. The alias matters too: the comma in
// std::array<int, 5> would split the macro's argument in two.
Q_DECLARE_METATYPE(States)

namespace {

// The fields are x, y, z and the turns about x and y in degrees. The eye sits at the origin and
// looks down negative z, so both poses lie in front of it.
const PlanePose flatPose{2.0f, 1.5f, -2.6f, 0.0f, 0.0f};
const PlanePose spacePose{-2.0f, 4.0f, -10.0f, 0.0f, 30.0f};

// The matrix gluPerspective makes, column-major.
void perspective(float fovyDegrees, float aspect, float zNear, float zFar, float m[16])
{
    // The tangent takes half the field of view in radians: 60 degrees become 30, and f is about
    // 1.732.
    const float f = 1.0f / std::tan(fovyDegrees * 3.14159265f / 360.0f);
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (zFar + zNear) / (zNear - zFar);
    // Makes the clip w equal to -z, the distance in front of the eye. With m[10] and m[14], a
    // point at distance zNear comes to -1 after the division and one at zFar to 1.
    m[11] = -1.0f;
    m[14] = 2.0f * zFar * zNear / (zNear - zFar);
}

} // namespace

class InteractionMathTest : public QObject
{
    Q_OBJECT

private slots:
    void flightEnds_data();
    void flightEnds();
    void slowFlightConverges();
    void hoverStates_data();
    void hoverStates();
    void drags_data();
    void drags();
    void unprojectRoundTrip();
    void rayOnPlane_data();
    void rayOnPlane();
};

void InteractionMathTest::flightEnds_data()
{
    QTest::addColumn<PlanePose>("start");
    QTest::addColumn<PlanePose>("target");
    QTest::addColumn<float>("targetAlpha");
    QTest::newRow("to flat, long frame") << spacePose << flatPose << 1.0f;
    QTest::newRow("back to space, long frame") << flatPose << spacePose << 0.7f;
    QTest::newRow("already flat") << flatPose << flatPose << 1.0f;
}

void InteractionMathTest::flightEnds()
{
    QFETCH(PlanePose, start);
    QFETCH(PlanePose, target);
    QFETCH(float, targetAlpha);
    // A frame of 0.25 s overshoots (0.25 * 5 > 1), or the pose is already within 0.1: the
    // first step ends the flight exactly at the target.
    PlanePose pose = start;
    float alpha = 0.7f;
    QVERIFY(PoseAnimation::step(pose, alpha, start, target, targetAlpha, 0.25f, 5.0f));
    QCOMPARE(pose, target);
    QCOMPARE(alpha, targetAlpha);

    // The same flights with a short frame: 0.02 * 5 covers a tenth of the way, so the first step
    // ends just the row that starts at its target. It ends there although alpha is still 0.3
    // short, so alpha does not keep a flight going.
    pose = start;
    alpha = 0.7f;
    const bool atTarget = start == target;
    QCOMPARE(PoseAnimation::step(pose, alpha, start, target, targetAlpha, 0.02f, 5.0f), atTarget);
}

void InteractionMathTest::slowFlightConverges()
{
    // With dt 0.02 each step closes a tenth of the remaining way; the flight ends once every
    // value is within 0.1 of its target, which for the 30-degree turn takes a while.
    PlanePose pose = spacePose;
    float alpha = 0.7f;
    int steps = 0;
    float previousGap = 1e9f;
    while (!PoseAnimation::step(pose, alpha, spacePose, flatPose, 1.0f, 0.02f, 5.0f)) {
        ++steps;
        const float gap = std::fabs(pose.rotY - flatPose.rotY);
        QVERIFY(gap < previousGap);
        // The remaining turn shrinks by a constant factor: 30, 27, 24.3 and so on. The first pass
        // has no previous gap to compare with, which the value 1e9 marks.
        QVERIFY(std::fabs(gap - 0.9f * previousGap) < 1e-3f || previousGap == 1e9f);
        previousGap = gap;
        // Ends the loop if the flight never arrives; 30 * 0.9^n falls below 0.1 after about 55
        // steps.
        QVERIFY(steps < 1000);
    }
    QVERIFY(steps > 20);
    QCOMPARE(pose, flatPose);
    QCOMPARE(alpha, 1.0f);
}

void InteractionMathTest::hoverStates_data()
{
    using namespace IconState;
    QTest::addColumn<States>("current");
    QTest::addColumn<float>("u");
    QTest::addColumn<float>("v");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<States>("expected");
    // The five entries are, in order, the left edge, the bottom edge, the centre, delete and zoom.
    const States hidden{Hidden, Hidden, Hidden, Hidden, Hidden};
    QTest::newRow("left edge") << hidden << 0.01f << 0.5f << true
                               << States{Lit, Shown, Shown, Shown, Shown};
    QTest::newRow("bottom edge") << hidden << 0.5f << 0.02f << true
                                 << States{Shown, Lit, Shown, Shown, Shown};
    QTest::newRow("corner is the left edge")
        << hidden << 0.01f << 0.01f << true << States{Lit, Shown, Shown, Shown, Shown};
    QTest::newRow("centre") << hidden << 0.5f << 0.5f << true
                            << States{Shown, Shown, Lit, Shown, Shown};
    QTest::newRow("centre bound exclusive")
        << hidden << 0.4f << 0.5f << true << States{Shown, Shown, Shown, Shown, Shown};
    QTest::newRow("zoom") << hidden << 0.9f << 0.95f << true
                          << States{Shown, Shown, Shown, Shown, Lit};
    QTest::newRow("delete") << hidden << 0.96f << 0.95f << true
                            << States{Shown, Shown, Shown, Lit, Shown};
    QTest::newRow("off the plane")
        << hidden << 1.2f << 0.5f << true << States{Shown, Shown, Shown, Shown, Shown};
    // When handles are not offered, the first three entries keep their state, while delete and
    // zoom are still shown and can light.
    QTest::newRow("flat: left edge lights nothing")
        << hidden << 0.01f << 0.5f << false << States{Hidden, Hidden, Hidden, Shown, Shown};
    QTest::newRow("flat: zoom still lights")
        << hidden << 0.9f << 0.95f << false << States{Hidden, Hidden, Hidden, Shown, Lit};
    // Handles that are not offered keep whatever state they have, lit or shown; the offered
    // ones are put back to shown before the one under the mouse lights.
    QTest::newRow("flat: lit handles stay lit")
        << States{Lit, Shown, Lit, Lit, Hidden} << 0.01f << 0.5f << false
        << States{Lit, Shown, Lit, Shown, Shown};
    QTest::newRow("flat: shown handles stay shown off the plane")
        << States{Shown, Lit, Shown, Lit, Lit} << 1.2f << 0.5f << false
        << States{Shown, Lit, Shown, Shown, Shown};
    QTest::newRow("offered: the earlier light goes out")
        << States{Lit, Lit, Hidden, Lit, Lit} << 0.5f << 0.5f << true
        << States{Shown, Shown, Lit, Shown, Shown};
}

void InteractionMathTest::hoverStates()
{
    QFETCH(States, current);
    QFETCH(float, u);
    QFETCH(float, v);
    QFETCH(bool, offered);
    QFETCH(States, expected);
    QCOMPARE(Handles::hoverStates(current, u, v, offered), expected);
}

void InteractionMathTest::drags_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<PlanePose>("start");
    QTest::addColumn<float>("dx");
    QTest::addColumn<float>("dy");
    QTest::addColumn<PlanePose>("expected");
    QTest::addColumn<bool>("reorder");
    // Half a degree per pixel: 10 pixels turn 30 into 35. In the next row 500 pixels would give
    // 280, which is held at 90.
    QTest::newRow("turn y") << int(DragMode::TurnY) << spacePose << 10.0f << 0.0f
                            << PlanePose{-2, 4, -10, 0, 35} << true;
    QTest::newRow("turn y stops at 90") << int(DragMode::TurnY) << spacePose << 500.0f << 0.0f
                                        << PlanePose{-2, 4, -10, 0, 90} << true;
    QTest::newRow("turn x stops at -90") << int(DragMode::TurnX) << spacePose << 0.0f << -500.0f
                                         << PlanePose{-2, 4, -10, -90, 30} << true;
    // At z = -10, 67 pixels make one unit. The mouse's y grows downwards and the plane's upwards,
    // so a positive dy lowers y from 4 to 3.
    QTest::newRow("move follows the mouse") << int(DragMode::MoveXY) << spacePose << 67.0f << 67.0f
                                            << PlanePose{-1, 3, -10, 0, 30} << false;
    QTest::newRow("move at z = 0 does nothing")
        << int(DragMode::MoveXY) << PlanePose{1, 2, 0, 0, 0} << 50.0f << 50.0f
        << PlanePose{1, 2, 0, 0, 0} << false;
    // 50 pixels move z by 1, from -10 to -9. Turns and moves in depth ask for a reorder, moves
    // across the view do not.
    QTest::newRow("mouse down brings it nearer") << int(DragMode::MoveZ) << spacePose << 0.0f
                                                 << 50.0f << PlanePose{-2, 4, -9, 0, 30} << true;
    QTest::newRow("no mode") << int(DragMode::None) << spacePose << 10.0f << 10.0f << spacePose
                             << false;
}

void InteractionMathTest::drags()
{
    QFETCH(int, mode);
    QFETCH(PlanePose, start);
    QFETCH(float, dx);
    QFETCH(float, dy);
    QFETCH(PlanePose, expected);
    QFETCH(bool, reorder);
    PlanePose pose = start;
    QCOMPARE(Handles::applyDrag(pose, mode, dx, dy), reorder);
    QVERIFY(std::fabs(pose.x - expected.x) < 1e-5f);
    QVERIFY(std::fabs(pose.y - expected.y) < 1e-5f);
    QVERIFY(std::fabs(pose.z - expected.z) < 1e-5f);
    QCOMPARE(pose.rotX, expected.rotX);
    QCOMPARE(pose.rotY, expected.rotY);
}

void InteractionMathTest::unprojectRoundTrip()
{
    float m[16];
    perspective(60.0f, 1024.0f / 768.0f, 1.0f, 1000.0f, m);
    for (const Point3 eye : {Point3{0, 0, -10}, Point3{2.5f, -1.0f, -7.0f}, Point3{-3, 2, -2.6f}}) {
        // Project the point as OpenGL does, then come back.
        const float cx = m[0] * eye.x;
        const float cy = m[5] * eye.y;
        const float cz = m[10] * eye.z + m[14];
        const float cw = -eye.z;
        const float x = (cx / cw + 1.0f) * 0.5f * 1024.0f;
        // Window y counts from the top while OpenGL's runs upwards, hence the 1 - y. The first
        // point, on the axis, lands at 512, 384.
        const float y = (1.0f - cy / cw) * 0.5f * 768.0f;
        // Depth runs unevenly from 0 at the near plane to 1 at the far one: z = -10 already gives
        // about 0.90. Small errors in depth therefore grow in z, which has the wider tolerance
        // below.
        const float depth = (cz / cw + 1.0f) * 0.5f;
        const Point3 back = Unprojection::toEye(x, y, depth, 1024.0f, 768.0f, m);
        QVERIFY2(std::fabs(back.x - eye.x) < 1e-3f && std::fabs(back.y - eye.y) < 1e-3f &&
                     std::fabs(back.z - eye.z) < 1e-2f,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(back.x).arg(back.y).arg(back.z)));
    }
}

void InteractionMathTest::rayOnPlane_data()
{
    QTest::addColumn<PlanePose>("pose");
    QTest::addColumn<float>("u");
    QTest::addColumn<float>("v");
    QTest::newRow("flat") << flatPose << 0.3f << 0.7f;
    QTest::newRow("in space, turned") << spacePose << 0.8f << 0.1f;
    QTest::newRow("turned both ways") << PlanePose{1, 1, -7, -25, -40} << 0.5f << 0.5f;
    // beside the plane: a rectangle's corner dragged off its edge
    QTest::newRow("past the edge") << spacePose << 1.4f << -0.3f;
}

// A plane-unit point projected to the screen comes back through the ray alone, with no depth
// buffer: the rectangle's second corner lies on the plane it started on.
void InteractionMathTest::rayOnPlane()
{
    QFETCH(PlanePose, pose);
    QFETCH(float, u);
    QFETCH(float, v);
    float m[16];
    perspective(60.0f, 1024.0f / 768.0f, 1.0f, 1000.0f, m);
    // The pose puts the point straight into eye space, so no view matrix comes before the
    // projection.
    const Point3 eye = PlaneGeometry::localToWorld(pose, PlaneGeometry::planeUnitsToLocal(u, v));
    const float x = (m[0] * eye.x / -eye.z + 1.0f) * 0.5f * 1024.0f;
    const float y = (1.0f - m[5] * eye.y / -eye.z) * 0.5f * 768.0f;
    // No row expects -9, so an output left unwritten fails the comparison.
    float backU = -9.0f;
    float backV = -9.0f;
    QVERIFY(Unprojection::onPlane(x, y, 1024.0f, 768.0f, m, pose, backU, backV));
    QVERIFY2(std::fabs(backU - u) < 1e-3f && std::fabs(backV - v) < 1e-3f,
             qPrintable(QStringLiteral("%1 %2").arg(backU).arg(backV)));

    // A plane behind the eye is met nowhere.
    const PlanePose behind{2.0f, 1.5f, 8.0f, 0.0f, 0.0f};
    // The ray through the middle of the view runs along negative z, but this plane stands at z =
    // 8. The line meets it only backwards from the eye, which must count as a miss.
    QVERIFY(!Unprojection::onPlane(512.0f, 384.0f, 1024.0f, 768.0f, m, behind, backU, backV));
}

PLEXIMA_TEST_MAIN(InteractionMathTest)
#include "tst_interactionmath.moc"
