#include "TestSupport.h"

#include "planes/Camera.h"
#include "planes/FlatView.h"
#include "planes/planeBase.h"

#include <QApplication>
#include <QtTest>

#include <cmath>

namespace {

float distance(const Point3& a, const Point3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

Camera at(const PlanePose& pose)
{
    Camera c;
    c.pose = pose;
    return c;
}

// The corners of planes standing where the county sample puts them.
std::vector<Point3> sampleCorners()
{
    std::vector<Point3> corners;
    for (const PlanePose& p :
         {PlanePose{-0.9f, 1.9f, -8.2f, 0, 25}, PlanePose{3.4f, 2.4f, -9, 0, -20},
          PlanePose{3.4f, -1.6f, -9, 0, -20}}) {
        const std::vector<Point3> four = planeBase::corners(p);
        corners.insert(corners.end(), four.begin(), four.end());
    }
    return corners;
}

} // namespace

class CameraTest : public QObject
{
    Q_OBJECT

private slots:
    void openingIsTheIdentity();
    void transformsAgree_data();
    void transformsAgree();
    void orbitHoldsThePivot();
    void rayAndViewAgree();
    void framingFitsEveryPoint_data();
    void framingFitsEveryPoint();
    void movesStopAtTheNearLimit();
    void flatViewFitsEveryShape_data();
    void flatViewFitsEveryShape();
};

void CameraTest::openingIsTheIdentity()
{
    const Camera c;
    QVERIFY(c.isOpening());
    const std::array<float, 16> m = c.viewMatrix();
    for (int i = 0; i < 16; ++i)
        QCOMPARE(m[static_cast<size_t>(i)], (i % 5 == 0) ? 1.0f : 0.0f);
    const Point3 p{1.5f, -2.0f, -7.25f};
    QCOMPARE(c.toEye(p), p);
    QCOMPARE(c.toWorld(p), p);
    // A plane facing the opening camera stands where its eye-space place is.
    const PlanePose facing = c.facing({2.0f, 1.5f, -2.6f});
    QCOMPARE(facing, (PlanePose{2.0f, 1.5f, -2.6f, 0.0f, 0.0f}));
}

void CameraTest::transformsAgree_data()
{
    QTest::addColumn<PlanePose>("pose");
    QTest::newRow("moved") << PlanePose{1, -2, 3, 0, 0};
    QTest::newRow("yaw") << PlanePose{0, 0, 0, 0, 40};
    QTest::newRow("pitch") << PlanePose{0, 0, 0, -30, 0};
    QTest::newRow("all") << PlanePose{2.5f, 1, -4, 20, -135};
}

void CameraTest::transformsAgree()
{
    QFETCH(PlanePose, pose);
    const Camera c = at(pose);
    const std::array<float, 16> m = c.viewMatrix();
    for (const Point3 p : {Point3{0, 0, 0}, Point3{1, 2, -3}, Point3{-4, 0.5f, -9}}) {
        const Point3 eye = c.toEye(p);
        // the matrix OpenGL gets does what toEye does
        const Point3 byMatrix{m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                              m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                              m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
        QVERIFY(distance(eye, byMatrix) < 1e-4f);
        QVERIFY(distance(c.toWorld(eye), p) < 1e-4f);
    }
    // The eye is the eye-space origin, and a plane facing the camera faces it: its normal
    // (local +z) points at the eye.
    QVERIFY(distance(c.toEye(c.eye()), {}) < 1e-5f);
    const PlanePose facing = c.facing({0, 0, -5});
    const Point3 normalEnd = c.toEye(PlaneGeometry::localToWorld(facing, {0, 0, 1}));
    QVERIFY(distance(normalEnd, {0, 0, -4}) < 1e-4f);
}

void CameraTest::orbitHoldsThePivot()
{
    Camera c;
    const Point3 pivot{1.0f, 0.5f, -9.0f};
    const Point3 before = c.toEye(pivot);
    const float reach = distance(c.eye(), pivot);
    c.orbit(pivot, 30.0f, -20.0f);
    QVERIFY(!c.isOpening());
    QVERIFY(distance(c.toEye(pivot), before) < 1e-4f);
    QVERIFY(std::fabs(distance(c.eye(), pivot) - reach) < 1e-4f);
    QCOMPARE(c.pose.rotY, 30.0f);
    QCOMPARE(c.pose.rotX, -20.0f);
    // The pitch stops short of looking straight down; the yaw goes round and round.
    c.orbit(pivot, 700.0f, -200.0f);
    QCOMPARE(c.pose.rotX, -Camera::maxPitch);
    QVERIFY(std::fabs(c.pose.rotY) <= 180.0f);
    QVERIFY(distance(c.toEye(pivot), before) < 1e-3f);
}

void CameraTest::rayAndViewAgree()
{
    const Camera c = at({1, 2, 3, 15, -50});
    const float width = 1275.0f;
    const float height = 1000.0f;
    for (const QPointF pixel : {QPointF(0, 0), QPointF(640, 500), QPointF(1200, 90)}) {
        const Point3 ray = Camera::rayInEye(float(pixel.x()), float(pixel.y()), width, height);
        const Point3 world = c.toWorld({ray.x * 7.0f, ray.y * 7.0f, ray.z * 7.0f});
        float x = 0.0f;
        float y = 0.0f;
        QVERIFY(c.toView(world, width, height, x, y));
        QVERIFY(std::fabs(x - float(pixel.x())) < 0.01f);
        QVERIFY(std::fabs(y - float(pixel.y())) < 0.01f);
    }
    float x = 0.0f;
    float y = 0.0f;
    QVERIFY(!c.toView(c.toWorld({0, 0, 1}), width, height, x, y));
    // One pixel at depth 1 of a view 1000 pixels high: 2 tan(30 degrees) / 1000.
    QVERIFY(std::fabs(Camera::pixelSize(1.0f, 1000.0f) - 0.0011547f) < 1e-6f);
}

void CameraTest::framingFitsEveryPoint_data()
{
    QTest::addColumn<PlanePose>("turn");
    QTest::addColumn<float>("aspect");
    QTest::newRow("opening turn, the county window") << PlanePose{} << 1275.0f / 1000.0f;
    QTest::newRow("turned, tall view") << PlanePose{0, 0, 0, -25, 60} << 0.6f;
    QTest::newRow("from behind, wide view") << PlanePose{0, 0, 0, 10, 170} << 2.5f;
}

void CameraTest::framingFitsEveryPoint()
{
    QFETCH(PlanePose, turn);
    QFETCH(float, aspect);
    const std::vector<Point3> corners = sampleCorners();
    const Camera framed = at(turn).framing(corners, aspect, 0.04f);
    QCOMPARE(framed.pose.rotX, turn.rotX);
    QCOMPARE(framed.pose.rotY, turn.rotY);
    const float height = 1000.0f;
    const float width = aspect * height;
    float closest = width;
    for (const Point3& p : corners) {
        float x = 0.0f;
        float y = 0.0f;
        QVERIFY(framed.toView(p, width, height, x, y));
        // inside the 4 % margin, with a pixel of rounding
        QVERIFY2(x >= 0.04f * width - 1 && x <= 0.96f * width + 1, qPrintable(QString::number(x)));
        QVERIFY2(y >= 0.04f * height - 1 && y <= 0.96f * height + 1,
                 qPrintable(QString::number(y)));
        closest = std::min({closest, x - 0.04f * width, 0.96f * width - x, y - 0.04f * height,
                            0.96f * height - y});
    }
    // and tight: some corner touches the margin
    QVERIFY2(closest < 1.0f, qPrintable(QString::number(closest)));
    QVERIFY(framed.nearestDepth(corners) >= Camera::nearLimit - 1e-4f);
    // Without points there is nothing to frame.
    QCOMPARE(at(turn).framing({}, aspect, 0.04f), at(turn));
}

void CameraTest::movesStopAtTheNearLimit()
{
    const std::vector<Point3> plane = planeBase::corners({2, 1.5f, -8, 0, 0});
    const Camera from;
    // Straight at the plane's centre, past it: the move stops at the near limit.
    Camera through = from;
    through.moveToward({0, 0, -8}, 1.5f);
    const Camera stopped = Camera::limited(from, through, plane);
    QVERIFY(std::fabs(stopped.nearestDepth(plane) - Camera::nearLimit) < 1e-3f);
    QVERIFY(stopped.pose.z < -6.0f);
    // A move that keeps its distance is taken whole.
    Camera aside = from;
    aside.pan(0.5f, 0.25f);
    QCOMPARE(Camera::limited(from, aside, plane), aside);
    // A camera already nearer than the limit (a plane placed at the eye) may move away, not
    // nearer.
    const std::vector<Point3> close = planeBase::corners({2, 1.5f, -0.5f, 0, 0});
    Camera back = from;
    back.moveToward({0, 0, -1}, -2.0f);
    QCOMPARE(Camera::limited(from, back, close), back);
    Camera nearer = from;
    nearer.moveToward({0, 0, -1}, 0.3f);
    QVERIFY(std::fabs(Camera::limited(from, nearer, close).nearestDepth(close) -
                      from.nearestDepth(close)) < 1e-3f);
}

void CameraTest::flatViewFitsEveryShape_data()
{
    QTest::addColumn<float>("aspect");
    QTest::newRow("4:3") << 4.0f / 3.0f;
    QTest::newRow("the county window's view") << 1275.0f / 1000.0f;
    QTest::newRow("tall") << 0.5f;
    QTest::newRow("wide") << 2.4f;
}

void CameraTest::flatViewFitsEveryShape()
{
    QFETCH(float, aspect);
    const Point3 origin = FlatView::eyePosition(aspect);
    const Camera c;
    const float height = 1000.0f;
    const float width = aspect * height;
    float left = width;
    float right = 0.0f;
    float top = height;
    float bottom = 0.0f;
    for (const Point3& p : planeBase::corners({origin.x, origin.y, origin.z, 0, 0})) {
        float x = 0.0f;
        float y = 0.0f;
        QVERIFY(c.toView(p, width, height, x, y));
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // Centred, the margin kept on all sides, and met on one axis.
    QVERIFY(std::fabs(left - (width - right)) < 0.5f);
    QVERIFY(std::fabs(top - (height - bottom)) < 0.5f);
    const float marginX = left / width;
    const float marginY = top / height;
    QVERIFY(marginX >= FlatView::margin - 1e-3f);
    QVERIFY(marginY >= FlatView::margin - 1e-3f);
    QVERIFY(std::fabs(std::min(marginX, marginY) - FlatView::margin) < 1e-3f);
}

PLEXIMA_TEST_MAIN(CameraTest)
#include "tst_camera.moc"
