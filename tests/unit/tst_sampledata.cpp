#include "TestSupport.h"

#include "data/DataTable.h"
#include "planes/TargaImage.h"

#include <QApplication>
#include <QFile>
#include <QSet>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// The sample data file and the map pictures made at build time must fit together the way the
// landscape plane uses them: one cut-out per row, drawn centred on the row's anchor, covering
// exactly that state's pixels of the map.

namespace {

constexpr int mapWidth = 1024;
constexpr int mapHeight = 768;

struct Region
{
    QString name;
    float x = 0.0f; // anchor, plane units
    float y = 0.0f;
    std::unique_ptr<TargaImage> image;
    // Where the plane draws the image, in texture pixels: its lower-left corner.
    float left = 0.0f;
    float bottom = 0.0f;
};

uint8_t alpha(const TargaImage& image, int px, int py)
{
    return image.pixels[(size_t(py) * image.width + size_t(px)) * 4 + 3];
}

QRgb colour(const TargaImage& image, int px, int py)
{
    const uint8_t* p = image.pixels + (size_t(py) * image.width + size_t(px)) * 4;
    return qRgb(p[0], p[1], p[2]);
}

bool usable(const Region& region)
{
    const TargaImage* image = region.image.get();
    return image && image->pixels && image->bitsPerPixel == 32 &&
           image->size == int(image->width) * image->height * 4;
}

// Chamfer distance, in pixels, from each opaque pixel's centre to the nearest pixel that is not
// opaque; the outside of the image counts as not opaque.
std::vector<float> depthOfOpaque(const TargaImage& image)
{
    const int w = image.width;
    const int h = image.height;
    const float diagonal = std::sqrt(2.0f);
    std::vector<float> depth(size_t(w) * h);
    const auto at = [&](int x, int y) {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : depth[size_t(y) * w + size_t(x)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            depth[size_t(y) * w + size_t(x)] = alpha(image, x, y) == 255 ? 1e9f : 0.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& d = depth[size_t(y) * w + size_t(x)];
            d = std::min({d, at(x - 1, y) + 1.0f, at(x, y - 1) + 1.0f, at(x - 1, y - 1) + diagonal,
                          at(x + 1, y - 1) + diagonal});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            float& d = depth[size_t(y) * w + size_t(x)];
            d = std::min({d, at(x + 1, y) + 1.0f, at(x, y + 1) + 1.0f, at(x + 1, y + 1) + diagonal,
                          at(x - 1, y + 1) + diagonal});
        }
    return depth;
}

} // namespace

class SampleDataTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void columns();
    void knownRows_data();
    void knownRows();
    void everyRowHasItsCutOut();
    void anchorsPickTheirOwnState();
    void anchorsSitNearVisualCentres();
    void cutOutsTileTheLandExactly();
    void cutOutsLieOnTheirStatesColour();

private:
    // Which region's cut-out covers each map pixel (bottom-up rows), -1 for none.
    void placeCutOuts();

    DataTable table;
    TargaImage map;
    std::vector<Region> regions;
    std::vector<int> claims;
    QStringList placementFaults;
};

void SampleDataTest::initTestCase()
{
    const QString path = QFINDTESTDATA("../../examples/usa-states.txt");
    QVERIFY2(!path.isEmpty(), "examples/usa-states.txt not found");
    QVERIFY(table.load(path));
    // The working directory is the build folder, where the build draws map/.
    QVERIFY2(map.load("map/usa.tga"), "map/usa.tga cannot be read");
    QCOMPARE(int(map.width), mapWidth);
    QCOMPARE(int(map.height), mapHeight);
    QCOMPARE(int(map.bitsPerPixel), 32);

    for (int row = 0; row < table.getRowCount(); ++row) {
        Region region;
        region.name = table.getCell(row, 0).text;
        region.x = table.getCell(row, 2).value;
        region.y = table.getCell(row, 3).value;
        region.image = std::make_unique<TargaImage>();
        const QByteArray file = QFile::encodeName(QStringLiteral("map/%1.tga").arg(region.name));
        if (region.image->load(file.constData())) {
            // as the plane draws it: lower-left corner at (x - w/2, y - t/2) in plane units
            region.left = float(mapWidth) * region.x - float(region.image->width) / 2.0f;
            region.bottom = float(mapHeight) * region.y - float(region.image->height) / 2.0f;
        }
        regions.push_back(std::move(region));
    }
    placeCutOuts();
}

void SampleDataTest::placeCutOuts()
{
    claims.assign(size_t(mapWidth) * mapHeight, -1);
    for (size_t i = 0; i < regions.size(); ++i) {
        const Region& region = regions[i];
        if (!usable(region))
            continue;
        if (region.left != std::floor(region.left) || region.bottom != std::floor(region.bottom)) {
            placementFaults << QStringLiteral("%1 is drawn off the pixel grid at (%2, %3)")
                                   .arg(region.name)
                                   .arg(double(region.left))
                                   .arg(double(region.bottom));
            continue;
        }
        const TargaImage& image = *region.image;
        for (int py = 0; py < image.height; ++py) {
            for (int px = 0; px < image.width; ++px) {
                if (alpha(image, px, py) != 255)
                    continue;
                const int mx = int(region.left) + px;
                const int my = int(region.bottom) + py;
                if (mx < 0 || my < 0 || mx >= mapWidth || my >= mapHeight) {
                    placementFaults << QStringLiteral("%1 covers (%2, %3), off the map")
                                           .arg(region.name)
                                           .arg(mx)
                                           .arg(my);
                    continue;
                }
                int& claim = claims[size_t(my) * mapWidth + size_t(mx)];
                if (claim >= 0)
                    placementFaults << QStringLiteral("%1 and %2 both cover (%3, %4)")
                                           .arg(regions[size_t(claim)].name, region.name)
                                           .arg(mx)
                                           .arg(my);
                else
                    claim = int(i);
            }
        }
    }
}

void SampleDataTest::columns()
{
    const std::vector<QString> names{
        QStringLiteral("state"),      QStringLiteral("short"),      QStringLiteral("x"),
        QStringLiteral("y"),          QStringLiteral("population"), QStringLiteral("income"),
        QStringLiteral("illiteracy"), QStringLiteral("life exp"),   QStringLiteral("murder"),
        QStringLiteral("hs grad"),    QStringLiteral("frost"),      QStringLiteral("area")};
    using namespace ColumnType;
    const std::vector<int> types{String,  String, Float, Float,   Float, Float,
                                 Percent, Float,  Float, Percent, Float, Float};
    QCOMPARE(table.getColumnNames(), names);
    QCOMPARE(table.getColumnTypes(), types);
    QCOMPARE(table.getRowCount(), 50);

    QSet<QString> states;
    QSet<QString> shorts;
    for (int row = 0; row < table.getRowCount(); ++row) {
        QCOMPARE(size_t(table.getRowLength(row)), names.size());
        states.insert(table.getCell(row, 0).text);
        const QString abbreviation = table.getCell(row, 1).text;
        QVERIFY2(abbreviation.size() == 2 && abbreviation == abbreviation.toUpper(),
                 qPrintable(abbreviation));
        shorts.insert(abbreviation);
        const float x = table.getCell(row, 2).value;
        const float y = table.getCell(row, 3).value;
        QVERIFY(x > 0.0f && x < 1.0f && y > 0.0f && y < 1.0f);
    }
    QCOMPARE(states.size(), 50);
    QCOMPARE(shorts.size(), 50);
}

void SampleDataTest::knownRows_data()
{
    // state, short, then population .. area as the statistics give them
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("abbreviation");
    QTest::addColumn<QVector<float>>("figures");
    QTest::newRow("first row") << QStringLiteral("Alabama") << QStringLiteral("AL")
                               << QVector<float>{3615, 3624, 2.1f, 69.05f, 15.1f, 41.3f, 20, 50708};
    QTest::newRow("largest area") << QStringLiteral("Alaska") << QStringLiteral("AK")
                                  << QVector<float>{365,   6315,  1.5f, 69.31f,
                                                    11.3f, 66.7f, 152,  566432};
    QTest::newRow("two words, no frost")
        << QStringLiteral("Hawaii") << QStringLiteral("HI")
        << QVector<float>{868, 4963, 1.9f, 73.6f, 6.2f, 61.9f, 0, 6425};
    QTest::newRow("name with a space")
        << QStringLiteral("New York") << QStringLiteral("NY")
        << QVector<float>{18076, 4903, 1.4f, 70.55f, 10.9f, 52.7f, 82, 47831};
}

void SampleDataTest::knownRows()
{
    QFETCH(QString, state);
    QFETCH(QString, abbreviation);
    QFETCH(QVector<float>, figures);
    int row = 0;
    while (row < table.getRowCount() && table.getCell(row, 0).text != state)
        ++row;
    QVERIFY2(row < table.getRowCount(), qPrintable(state));
    QCOMPARE(table.getCell(row, 1).text, abbreviation);
    for (int i = 0; i < figures.size(); ++i)
        QCOMPARE(table.getCell(row, 4 + i).value, figures[i]);
}

void SampleDataTest::everyRowHasItsCutOut()
{
    QVERIFY(!regions.empty());
    for (const Region& region : regions) {
        QVERIFY2(usable(region), qPrintable(region.name + QStringLiteral(": no 32-bit cut-out")));
        // even sides keep the corner at (x - w/2, y - t/2) on whole pixels
        QVERIFY2(region.image->width % 2 == 0 && region.image->height % 2 == 0,
                 qPrintable(region.name));
    }
}

// The plane's hit test at the anchor itself must find the anchor's own state, so a click on the
// red dot picks it.
void SampleDataTest::anchorsPickTheirOwnState()
{
    for (const Region& region : regions) {
        QVERIFY2(usable(region), qPrintable(region.name));
        const TargaImage& image = *region.image;
        const float u = region.x;
        const float v = region.y;
        const int w = image.width;
        const int h = image.height;
        const int px = int(std::trunc(1024.0f * u - (1024.0f * region.x - w / 2.0f) + 0.5f)) - 1;
        const int py = int(std::trunc(768.0f * v - (768.0f * region.y - h / 2.0f) + 0.5f)) - 1;
        QVERIFY2(px >= 0 && px < w && py >= 0 && py < h, qPrintable(region.name));
        QVERIFY2(alpha(image, px, py) == 255, qPrintable(region.name));
    }
}

// Anchors stand well inside their state, near its deepest point, where links end and where a
// reader looks for the state; a bounding-box centre would fall into the sea for some states.
void SampleDataTest::anchorsSitNearVisualCentres()
{
    for (const Region& region : regions) {
        QVERIFY2(usable(region), qPrintable(region.name));
        const TargaImage& image = *region.image;
        const std::vector<float> depth = depthOfOpaque(image);
        const float deepest = *std::max_element(depth.begin(), depth.end());
        // the anchor is the corner shared by the four middle pixels
        const int cx = image.width / 2;
        const int cy = image.height / 2;
        float anchorDepth = 1e9f;
        for (const auto& [x, y] : {std::pair{cx - 1, cy - 1}, {cx, cy - 1}, {cx - 1, cy}, {cx, cy}})
            anchorDepth = std::min(anchorDepth, depth[size_t(y) * image.width + size_t(x)]);
        QVERIFY2(anchorDepth >= 0.75f * deepest - 1.0f,
                 qPrintable(QStringLiteral("%1: anchor %2 px inside, deepest point %3 px")
                                .arg(region.name)
                                .arg(double(anchorDepth))
                                .arg(double(deepest))));
    }
}

// Placed as the plane draws them, the cut-outs cover the land of the map (its fully opaque
// pixels) exactly once each, and nothing else.
void SampleDataTest::cutOutsTileTheLandExactly()
{
    QVERIFY2(placementFaults.isEmpty(), qPrintable(placementFaults.mid(0, 5).join(u'\n')));
    QStringList faults;
    for (int y = 0; y < mapHeight && faults.size() < 5; ++y) {
        for (int x = 0; x < mapWidth && faults.size() < 5; ++x) {
            const bool land = alpha(map, x, y) == 255;
            const bool covered = claims[size_t(y) * mapWidth + size_t(x)] >= 0;
            if (land != covered)
                faults << QStringLiteral("map pixel (%1, %2) is %3 but %4")
                              .arg(x)
                              .arg(y)
                              .arg(land ? QStringLiteral("land") : QStringLiteral("sea"))
                              .arg(covered ? QStringLiteral("covered") : QStringLiteral("not"));
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// Each state is filled with a colour of its own, read here at its anchor; wherever the map shows
// that colour, the state's own cut-out must lie and no other.
void SampleDataTest::cutOutsLieOnTheirStatesColour()
{
    QHash<QRgb, int> owners;
    for (size_t i = 0; i < regions.size(); ++i) {
        QVERIFY2(usable(regions[i]), qPrintable(regions[i].name));
        const int ax = int(1024.0f * regions[i].x);
        const int ay = int(768.0f * regions[i].y);
        QVERIFY2(alpha(map, ax - 1, ay - 1) == 255,
                 qPrintable(regions[i].name + QStringLiteral(": anchor off the land")));
        const QRgb fill = colour(map, ax - 1, ay - 1);
        QVERIFY2(!owners.contains(fill),
                 qPrintable(regions[size_t(owners.value(fill))].name + QStringLiteral(" and ") +
                            regions[i].name + QStringLiteral(" share a colour")));
        owners.insert(fill, int(i));
    }
    QStringList faults;
    for (int y = 0; y < mapHeight && faults.size() < 5; ++y) {
        for (int x = 0; x < mapWidth && faults.size() < 5; ++x) {
            const auto owner = owners.constFind(colour(map, x, y));
            if (owner == owners.constEnd() || alpha(map, x, y) != 255)
                continue;
            const int claim = claims[size_t(y) * mapWidth + size_t(x)];
            if (claim != *owner)
                faults << QStringLiteral("map pixel (%1, %2) shows %3 but is covered by %4")
                              .arg(x)
                              .arg(y)
                              .arg(regions[size_t(*owner)].name, claim < 0
                                                                     ? QStringLiteral("nothing")
                                                                     : regions[size_t(claim)].name);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

PLEXIMA_TEST_MAIN(SampleDataTest)
#include "tst_sampledata.moc"
