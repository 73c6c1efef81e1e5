#include "common/OpenGL.h"

#include "PlaneFixture.h"
#include "PlaneReadback.h"
#include "TestSupport.h"

#include "data/DataTable.h"
#include "planes/ColourScale.h"
#include "planes/PlaneStyle.h"
#include "planes/ScatterDensity.h"
#include "planes/ScatterLayout.h"
#include "planes/planeScatter.h"

#include <QApplication>
#include <QtTest>

using PlaneReadback::at;
using PlaneReadback::drawn;

namespace {

// name, x, y: `cluster` rows at (25, 5), then the points of `spread` (x, y pairs).
DataTable clusterTable(int cluster, const std::vector<std::pair<float, float>>& spread)
{
    std::vector<std::vector<DataCell>> records;
    const auto add = [&](float x, float y) {
        records.push_back({{0.0f, QStringLiteral("P%1").arg(records.size()), ColumnType::String},
                           {x, {}, ColumnType::Float},
                           {y, {}, ColumnType::Float}});
    };
    for (int i = 0; i < cluster; ++i)
        add(25.0f, 5.0f);
    for (const auto& [x, y] : spread)
        add(x, y);
    DataTable table;
    table.setContent({QStringLiteral("name"), QStringLiteral("width"), QStringLiteral("height")},
                     {ColumnType::String, ColumnType::Float, ColumnType::Float},
                     std::move(records));
    return table;
}

// A row of spread points, x 0 to 50 and y 0 to 10 set the axes.
std::vector<std::pair<float, float>> corners()
{
    return {{0, 0}, {50, 10}, {10, 2}, {40, 8}};
}

PlaneStyle densityStyle(int choice)
{
    PlaneStyle style;
    style.density = choice;
    return style;
}

// Where a value pair lies on a plot whose axes run 0 to 50 and 0 to 10.
QPointF spot(float x, float y)
{
    const float u =
        ScatterLayout::plotLeft + x / 50.0f * (ScatterLayout::plotRight - ScatterLayout::plotLeft);
    const float v = ScatterLayout::plotBottom +
                    y / 10.0f * (ScatterLayout::plotTop - ScatterLayout::plotBottom);
    return {u, v};
}

} // namespace

class DensityShadingTest : public QObject, public PlaneFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { view.reset(); }
    void smallPlotAsEver();
    void shadedByCount();
    void autoAboveTheLimit_data();
    void autoAboveTheLimit();
};

void DensityShadingTest::initTestCase()
{
    if (const char* skip = openView())
        QSKIP(skip);
}

void DensityShadingTest::smallPlotAsEver()
{
    // "auto" on a small plot is the very picture of points drawn as points
    const DataTable table = clusterTable(20, corners());
    auto automatic = make<planeScatter>(table, {1, 2});
    auto points = make<planeScatter>(table, {1, 2}, densityStyle(PointDensity::Points));
    QCOMPARE(drawn(*automatic), drawn(*points));
    QCOMPARE(automatic->densityMost, 0);
}

void DensityShadingTest::shadedByCount()
{
    // 1,000 points on one spot and four alone: the spot is the scale's yellow end, a lone point
    // its dark violet one, and the legend stands over the plot's top right
    auto plane = make<planeScatter>(clusterTable(1000, corners()), {1, 2},
                                    densityStyle(PointDensity::Shaded));
    const QImage image = drawn(*plane);
    QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    QCOMPARE(plane->densityMost, 1000);
    const QPointF dense = spot(25, 5);
    const QColor top = at(image, float(dense.x()), float(dense.y()));
    const QColor yellow = ColourScale(0.0, 1.0).colourAt(1.0);
    QVERIFY2(PlaneReadback::near(top, yellow, 8), qPrintable(top.name()));
    const QPointF lone = spot(10, 2);
    const QColor bottom = at(image, float(lone.x()), float(lone.y()));
    const QColor violet = ColourScale(0.0, 1.0).colourAt(0.0);
    QVERIFY2(PlaneReadback::near(bottom, violet, 8), qPrintable(bottom.name()));
    // nothing green is left of the points
    int green = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            green += c.green() > 200 && c.red() < 60 && c.blue() < 60 ? 1 : 0;
        }
    QCOMPARE(green, 0);
    // the legend's colour bar: dark on its left, light on its right
    int legendPixels = 0;
    for (int x = 600; x < 1020; x += 4) {
        const QColor c = image.pixelColor(x, 767 - 750);
        legendPixels += c != image.pixelColor(1023, 767 - 700) ? 1 : 0;
    }
    QVERIFY(legendPixels > 20);
    // lit points still show over the shading
    plane->picked = {1002}; // the point at (10, 2)
    const QImage lit = drawn(*plane);
    const QColor litPoint = at(lit, float(lone.x()), float(lone.y()));
    QVERIFY2(litPoint.red() > 200 && litPoint.green() > 200 && litPoint.blue() < 80,
             qPrintable(litPoint.name()));
}

void DensityShadingTest::autoAboveTheLimit_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("shaded");
    QTest::newRow("auto") << int(PointDensity::Auto) << true;
    QTest::newRow("off") << int(PointDensity::Points) << false;
}

void DensityShadingTest::autoAboveTheLimit()
{
    QFETCH(int, choice);
    QFETCH(bool, shaded);
    static const DataTable many = clusterTable(ScatterDensity::autoAbove - 3, corners());
    auto plane = make<planeScatter>(many, {1, 2}, densityStyle(choice));
    drawn(*plane);
    QCOMPARE(plane->densityMost > 0, shaded);
}

PLEXIMA_TEST_MAIN(DensityShadingTest)
#include "tst_densityshading.moc"
