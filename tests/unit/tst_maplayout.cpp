/*
 * Checks three lookups of MapLayout: which texts count as a bare file name, whether a point lands
 * on an opaque picture pixel, and which picture in a list a point hits. Points are in plane units,
 * 0 to 1 across a texture of 1024 by 768 pixels, and the anchor is the centre of a picture. The
 * picture tests start from one small sample with known alphas and vary it. Pictures hold bare
 * pointers into static buffers, so the copies kept in test rows stay valid.
 */
#include "TestSupport.h"

#include "planes/MapLayout.h"

#include <QApplication>
#include <QtTest>
#include <limits>

// Lets a Picture be a column of test data, as in unusablePictures_data(). The macro has to stand
// outside every namespace.
Q_DECLARE_METATYPE(MapLayout::Picture)

namespace {

// A 4 x 2 picture centred on (0.5, 0.5): its lower-left pixel starts at texture pixel
// (510, 383). Bottom row alphas 255, 254, 0, 255; top row all 255.
const std::vector<uint8_t>& samplePixels()
{
    // Four bytes a pixel with alpha last, so 4 x 2 x 4 = 32 bytes. Static, because sample() hands
    // out a pointer to them that must outlive the picture.
    static const std::vector<uint8_t> pixels = {
        /* bottom row */ 9, 9, 9, 255, 9, 9, 9, 254, 9, 9, 9, 0,   9, 9, 9, 255,
        /* top row    */ 9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 255,
    };
    return pixels;
}

MapLayout::Picture sample(float anchorX = 0.5f, float anchorY = 0.5f)
{
    MapLayout::Picture p;
    p.anchorX = anchorX;
    p.anchorY = anchorY;
    p.width = 4;
    p.height = 2;
    p.bitsPerPixel = 32;
    p.pixels = samplePixels().data();
    p.size = static_cast<int64_t>(samplePixels().size());
    return p;
}

// The plane-unit point at the centre of a picture pixel of sample().
float pixelU(int column)
{
    // The half puts the point in the middle of the pixel, away from rounding at its edges: column
    // 0 gives 510.5 / 1024, about 0.4985. Columns -1 and 4 are valid arguments and lie just
    // outside.
    return (510.0f + static_cast<float>(column) + 0.5f) / 1024.0f;
}
float pixelV(int row)
{
    return (383.0f + static_cast<float>(row) + 0.5f) / 768.0f;
}

} // namespace

class MapLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void fileNames_data();
    void fileNames();
    void opacity_data();
    void opacity();
    void unusablePictures_data();
    void unusablePictures();
    void earlierRowWins();
    void noRegions();
};

void MapLayoutTest::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("one word") << QStringLiteral("Texas") << true;
    QTest::newRow("two words") << QStringLiteral("New York") << true;
    QTest::newRow("leading dot") << QStringLiteral(".hidden") << true;
    // Dots are refused only when the whole name is "." or "..".
    QTest::newRow("three dots") << QStringLiteral("...") << true;
    QTest::newRow("accented") << QStringLiteral("Qu\u00e9bec") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("dot") << QStringLiteral(".") << false;
    QTest::newRow("dot dot") << QStringLiteral("..") << false;
    QTest::newRow("climbs out") << QStringLiteral("../../etc/passwd") << false;
    QTest::newRow("sub folder") << QStringLiteral("usa/Texas") << false;
    QTest::newRow("absolute") << QStringLiteral("/tmp/x") << false;
    QTest::newRow("backslash") << QStringLiteral("..\\x") << false;
    // The string keeps all 7 characters, while a C string function would stop at the NUL and see
    // just "Texas".
    QTest::newRow("NUL inside") << QString(QStringLiteral("Texas") + QChar(0) + QStringLiteral("x"))
                                << false;
}

void MapLayoutTest::fileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(MapLayout::isPlainFileName(name), plain);
}

void MapLayoutTest::opacity_data()
{
    QTest::addColumn<float>("u");
    QTest::addColumn<float>("v");
    QTest::addColumn<bool>("opaque");
    QTest::newRow("alpha 255") << pixelU(0) << pixelV(0) << true;
    // Only full alpha counts, so 254 already fails.
    QTest::newRow("alpha 254") << pixelU(1) << pixelV(0) << false;
    QTest::newRow("transparent corner") << pixelU(2) << pixelV(0) << false;
    QTest::newRow("last column") << pixelU(3) << pixelV(0) << true;
    // The same column as the 254 above, one row up: swapped rows would change the answer.
    QTest::newRow("top row") << pixelU(1) << pixelV(1) << true;
    // Half a pixel left of column 0. Cutting -0.5 toward zero would give column 0, which is
    // opaque, and so a false hit.
    QTest::newRow("left of the picture") << pixelU(-1) << pixelV(0) << false;
    QTest::newRow("right of the picture") << pixelU(4) << pixelV(1) << false;
    QTest::newRow("above the picture") << pixelU(0) << pixelV(2) << false;
    QTest::newRow("below the picture") << pixelU(0) << pixelV(-1) << false;
}

void MapLayoutTest::opacity()
{
    QFETCH(float, u);
    QFETCH(float, v);
    QFETCH(bool, opaque);
    QCOMPARE(MapLayout::opaqueAt(sample(), u, v), opaque);
}

void MapLayoutTest::unusablePictures_data()
{
    QTest::addColumn<MapLayout::Picture>("picture");
    MapLayout::Picture rgb = sample();
    rgb.bitsPerPixel = 24; // no alpha: the same bytes must not count as opaque
    QTest::newRow("24-bit") << rgb;
    MapLayout::Picture grey = sample();
    grey.bitsPerPixel = 8;
    QTest::newRow("grey") << grey;
    MapLayout::Picture shortBuffer = sample();
    // 12 bytes hold three pixels where 32 bytes are needed; the row probed, row 1, would start at
    // byte 16.
    shortBuffer.size = 12; // fewer bytes than 4 x 2 pixels announce
    QTest::newRow("pixels shorter than the size") << shortBuffer;
    MapLayout::Picture none = sample();
    none.pixels = nullptr;
    QTest::newRow("no pixels") << none;
    QTest::newRow("no anchor") << sample(std::numeric_limits<float>::quiet_NaN(),
                                         std::numeric_limits<float>::infinity());
}

void MapLayoutTest::unusablePictures()
{
    QFETCH(MapLayout::Picture, picture);
    // Row 1 is opaque in all four columns of the sample, so a miss here can only come from the
    // changed property.
    for (int column = 0; column < 4; ++column)
        QVERIFY(!MapLayout::opaqueAt(picture, pixelU(column), pixelV(1)));
}

void MapLayoutTest::earlierRowWins()
{
    // Two pictures over the same pixels: the earlier row is picked where both are opaque, the
    // later one where only it is.
    MapLayout::Picture later = sample();
    // As many bytes as the sample has, so the size copied from it still fits. Round brackets
    // matter: braces would make a vector of two elements.
    static const std::vector<uint8_t> allOpaque(4 * 2 * 4, 255);
    later.pixels = allOpaque.data();
    const std::vector<MapLayout::Picture> pictures = {sample(), later};
    QCOMPARE(MapLayout::hitTest(pictures, pixelU(0), pixelV(0)), 0);
    QCOMPARE(MapLayout::hitTest(pictures, pixelU(1), pixelV(0)), 1);
    QCOMPARE(MapLayout::hitTest(pictures, pixelU(2), pixelV(0)), 1);
    // About texture pixel (102, 77), far from both pictures: no hit is -1, never an index.
    QCOMPARE(MapLayout::hitTest(pictures, 0.1f, 0.1f), -1);
}

void MapLayoutTest::noRegions()
{
    QCOMPARE(MapLayout::hitTest({}, 0.5f, 0.5f), -1);
}

PLEXIMA_TEST_MAIN(MapLayoutTest)
#include "tst_maplayout.moc"
