#include "TestSupport.h"

#include "MapSetNames.h"
#include "MapSetTool.h"
#include "data/DataTable.h"
#include "planes/MapLayout.h"
#include "planes/TargaImage.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cpl_conv.h>
#include <gdal_priv.h>
#include <memory>
#include <ogrsf_frmts.h>
#include <sys/stat.h>

namespace {

// Squares in degrees near the equator: a plain one, one with a hole, one in two parts, two
// names that cannot be file names, two features of one name side by side, and one far too small
// for a pixel. Outer rings run anticlockwise, holes clockwise.
const char fixture[] = R"({"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"name": "Alpha", "code": "AL", "pop": 10, "share": 1.5},
 "geometry": {"type": "Polygon", "coordinates": [[[0,0],[4,0],[4,4],[0,4],[0,0]]]}},
{"type": "Feature", "properties": {"name": "Ring", "code": "RI", "pop": 20, "share": 2.5},
 "geometry": {"type": "Polygon", "coordinates": [[[5,0],[9,0],[9,4],[5,4],[5,0]],
                                                  [[6,1],[6,3],[8,3],[8,1],[6,1]]]}},
{"type": "Feature", "properties": {"name": "Islands", "code": "IS", "pop": 30, "share": null},
 "geometry": {"type": "MultiPolygon", "coordinates": [[[[10,0],[12,0],[12,2],[10,2],[10,0]]],
                                                       [[[14,2],[16,2],[16,4],[14,4],[14,2]]]]}},
{"type": "Feature", "properties": {"name": "a/b", "code": "AB", "pop": 40, "share": 4.5},
 "geometry": {"type": "Polygon", "coordinates": [[[0,5],[4,5],[4,9],[0,9],[0,5]]]}},
{"type": "Feature", "properties": {"name": "Twin", "code": "TW", "pop": 50, "share": 5.5},
 "geometry": {"type": "Polygon", "coordinates": [[[5,5],[7,5],[7,9],[5,9],[5,5]]]}},
{"type": "Feature", "properties": {"name": "Twin", "code": "TW", "pop": 51, "share": 5.6},
 "geometry": {"type": "Polygon", "coordinates": [[[7,5],[9,5],[9,9],[7,9],[7,5]]]}},
{"type": "Feature", "properties": {"name": "Speck", "code": "SP", "pop": 60, "share": 6.5},
 "geometry": {"type": "Polygon", "coordinates": [[[12.5,6],[12.5005,6],[12.5005,6.0005],
                                                  [12.5,6.0005],[12.5,6]]]}},
{"type": "Feature", "properties": {"name": "..", "code": "DD", "pop": 70, "share": 7.5},
 "geometry": {"type": "Polygon", "coordinates": [[[14,5],[16,5],[16,9],[14,9],[14,5]]]}}
]})";

// A readable layer with the right name field but a point for geometry, so that the refusal is
// about the missing polygons and not about the file or the field.
const char points[] = R"({"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"name": "Here"},
 "geometry": {"type": "Point", "coordinates": [1, 2]}}]})";

// Squares either side of the antimeridian (the bulk, 14 degrees across it) and one small square
// on the other side of the Earth: the projection fits the bulk, the far square goes in an inset.
const char acrossAntimeridian[] = R"({"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"name": "West"},
 "geometry": {"type": "Polygon", "coordinates": [[[170,10],[176,10],[176,20],[170,20],[170,10]]]}},
{"type": "Feature", "properties": {"name": "Middle"},
 "geometry": {"type": "Polygon", "coordinates": [[[176,10],[180,10],[180,20],[176,20],[176,10]]]}},
{"type": "Feature", "properties": {"name": "East"},
 "geometry": {"type": "Polygon", "coordinates": [[[-180,10],[-176,10],[-176,20],[-180,20],[-180,10]]]}},
{"type": "Feature", "properties": {"name": "Far"},
 "geometry": {"type": "Polygon", "coordinates": [[[0,10],[0.5,10],[0.5,10.5],[0,10.5],[0,10]]]}}
]})";

// Two places of one name apart from each other, two touching halves of another, a field that
// tells them all apart, a label field and a text field.
const char repeatedNames[] = R"({"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"name": "Washington", "id": "A1", "label": "WA", "state": "Maine"},
 "geometry": {"type": "Polygon", "coordinates": [[[0,0],[2,0],[2,2],[0,2],[0,0]]]}},
{"type": "Feature", "properties": {"name": "Washington", "id": "B2", "label": "WB", "state": "Ohio"},
 "geometry": {"type": "Polygon", "coordinates": [[[6,0],[8,0],[8,2],[6,2],[6,0]]]}},
{"type": "Feature", "properties": {"name": "Twin", "id": "C3", "label": "TW", "state": "Iowa"},
 "geometry": {"type": "Polygon", "coordinates": [[[3,0],[4,0],[4,2],[3,2],[3,0]]]}},
{"type": "Feature", "properties": {"name": "Twin", "id": "D4", "label": "TW", "state": "Iowa"},
 "geometry": {"type": "Polygon", "coordinates": [[[4,0],[5,0],[5,2],[4,2],[4,0]]]}}
]})";

// A degree-sized region and a sliver a billionth of a degree high.
const char sliver[] = R"({"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"name": "Sliver"},
 "geometry": {"type": "Polygon", "coordinates": [[[0,45],[10,45],[10,45.000000001],[0,45.000000001],[0,45]]]}},
{"type": "Feature", "properties": {"name": "Block"},
 "geometry": {"type": "Polygon", "coordinates": [[[0,40],[10,40],[10,44],[0,44],[0,40]]]}}
]})";

// A layer nearly all outside longitude and latitude bounds, though GeoJSON is in degrees: three
// regions at latitudes 80 to 120, one in metres, one valid.
const char unplaceable[] = R"({"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"name": "North1"},
 "geometry": {"type": "Polygon", "coordinates": [[[0,80],[5,80],[5,120],[0,120],[0,80]]]}},
{"type": "Feature", "properties": {"name": "North2"},
 "geometry": {"type": "Polygon", "coordinates": [[[5,80],[9,80],[9,120],[5,120],[5,80]]]}},
{"type": "Feature", "properties": {"name": "North3"},
 "geometry": {"type": "Polygon", "coordinates": [[[9,80],[12,80],[12,120],[9,120],[9,80]]]}},
{"type": "Feature", "properties": {"name": "Metres"},
 "geometry": {"type": "Polygon", "coordinates": [[[500000,4000000],[510000,4000000],[510000,4010000],[500000,4000000]]]}},
{"type": "Feature", "properties": {"name": "Valid"},
 "geometry": {"type": "Polygon", "coordinates": [[[0,0],[4,0],[4,4],[0,4],[0,0]]]}}
]})";

// Four unit squares in a row, A to D, the first two of one state and the last two of another.
const char fourInARow[] = R"({"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"name": "A", "state": "East"},
 "geometry": {"type": "Polygon", "coordinates": [[[0,0],[1,0],[1,1],[0,1],[0,0]]]}},
{"type": "Feature", "properties": {"name": "B", "state": "East"},
 "geometry": {"type": "Polygon", "coordinates": [[[1,0],[2,0],[2,1],[1,1],[1,0]]]}},
{"type": "Feature", "properties": {"name": "C", "state": "West"},
 "geometry": {"type": "Polygon", "coordinates": [[[2,0],[3,0],[3,1],[2,1],[2,0]]]}},
{"type": "Feature", "properties": {"name": "D", "state": "West"},
 "geometry": {"type": "Polygon", "coordinates": [[[3,0],[4,0],[4,1],[3,1],[3,0]]]}}
]})";

// The same squares as a TopoJSON object "counties", and the two states as an object "states"
// of their own.
const char twoObjects[] = R"({"type": "Topology", "objects": {
 "counties": {"type": "GeometryCollection", "geometries": [
  {"type": "Polygon", "arcs": [[0]], "properties": {"name": "A"}},
  {"type": "Polygon", "arcs": [[1]], "properties": {"name": "B"}},
  {"type": "Polygon", "arcs": [[2]], "properties": {"name": "C"}},
  {"type": "Polygon", "arcs": [[3]], "properties": {"name": "D"}}]},
 "states": {"type": "GeometryCollection", "geometries": [
  {"type": "Polygon", "arcs": [[4]], "properties": {"name": "East"}},
  {"type": "Polygon", "arcs": [[5]], "properties": {"name": "West"}}]}},
 "arcs": [
  [[0,0],[1,0],[1,1],[0,1],[0,0]], [[1,0],[2,0],[2,1],[1,1],[1,0]],
  [[2,0],[3,0],[3,1],[2,1],[2,0]], [[3,0],[4,0],[4,1],[3,1],[3,0]],
  [[0,0],[2,0],[2,1],[0,1],[0,0]], [[2,0],[4,0],[4,1],[2,1],[2,0]]]})";

// What one run of the tool gave back: its exit status and the text of its two output streams, kept
// apart so that a test can tell a report from an error.
struct Run
{
    // The tests expect 0, 1 or 2, so a status that was not filled in matches none of them.
    int status = -1;
    QString out;
    QString err;
};

// Calls the tool as a function, with streams that write into strings in place of the process's own
// output. The arguments begin with the first real one; there is no program name in front.
Run runTool(const QStringList& arguments)
{
    Run run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = MapSetTool::run(arguments, out, err);
    return run;
}

// Writes the bytes, replacing a file that is there, and returns the path, or an empty string on
// failure, so that callers check with isEmpty(). The folder has to exist. The file is closed on
// return, before the tool opens it.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short count from write() is as much a failure as a file that does not open: a layer cut
    // off in the middle would make a test fail for the wrong reason.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// The fixture again as an ESRI Shapefile, written through GDAL.
QString writeShapefile(const QString& geojson, const QString& folder)
{
    // Without registered drivers neither Open nor GetDriverByName finds a format. Calling it again
    // later does no harm, so each helper that uses GDAL calls it for itself.
    GDALAllRegister();
    std::unique_ptr<GDALDataset> source(
        GDALDataset::Open(QFile::encodeName(geojson).constData(), GDAL_OF_VECTOR));
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("ESRI Shapefile");
    // Open gives null for a file it cannot read, and the driver is null in a GDAL built without
    // it. Both are checked before either is used.
    if (!source || !driver)
        return {};
    // The base name is the same as the GeoJSON file's, because makesMapSet looks for fixture.txt
    // whichever of the two inputs it ran on.
    const QString path = folder + QStringLiteral("/fixture.shp");
    // A vector dataset has no raster part, hence the zero width, height and band count and the
    // unknown pixel type.
    std::unique_ptr<GDALDataset> target(
        driver->Create(QFile::encodeName(path).constData(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!target || !target->CopyLayer(source->GetLayer(0), "fixture"))
        return {};
    // The dataset is closed when target goes out of scope on return, which writes out what GDAL
    // still holds. The caller therefore gets the path of a complete Shapefile.
    return path;
}

// A Shapefile without a coordinate system (no .prj): one square per name, from its corners.
QString writePlainShapefile(const QString& path,
                            const std::vector<std::pair<QString, QRectF>>& squares)
{
    GDALAllRegister();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("ESRI Shapefile");
    // A missing driver gives a null target here, so one check covers both a missing driver and a
    // failed Create.
    std::unique_ptr<GDALDataset> target(
        driver ? driver->Create(QFile::encodeName(path).constData(), 0, 0, 0, GDT_Unknown, nullptr)
               : nullptr);
    if (!target)
        return {};
    // The first null is the coordinate system. Passing none is what keeps the .prj file from being
    // written and makes the tool decide for itself what the coordinates mean.
    OGRLayer* layer = target->CreateLayer("plain", nullptr, wkbPolygon, nullptr);
    OGRFieldDefn name("name", OFTString);
    if (!layer || layer->CreateField(&name) != OGRERR_NONE)
        return {};
    for (const auto& [text, r] : squares) {
        OGRFeature feature(layer->GetLayerDefn());
        feature.SetField("name", text.toUtf8().constData());
        OGRLinearRing ring;
        // QRectF takes x, y, width and height, and its top is the smaller y. QRectF(5, 0, 4, 4)
        // gives the corners 5,0 then 9,0 then 9,4 then 5,4, and the fifth point repeats the first,
        // since a ring has to be closed.
        ring.addPoint(r.left(), r.top());
        ring.addPoint(r.right(), r.top());
        ring.addPoint(r.right(), r.bottom());
        ring.addPoint(r.left(), r.bottom());
        ring.addPoint(r.left(), r.top());
        OGRPolygon polygon;
        // addRing and SetGeometry both copy what they are given, so the ring, the polygon and the
        // feature can be locals that end with each turn of the loop.
        polygon.addRing(&ring);
        feature.SetGeometry(&polygon);
        if (layer->CreateFeature(&feature) != OGRERR_NONE)
            return {};
    }
    return path;
}

// The anchor of the region called `name` in a map set's data file, in plane units.
QPointF anchorOf(const QString& dataFile, const QString& name)
{
    DataTable table;
    if (!table.load(dataFile))
        return {-1, -1};
    // Column 0 is the name, columns 2 and 3 the anchor as fractions of the map's width and height,
    // counted from the left and the bottom. The first row with the name wins; a file that does not
    // load or a name that is not there gives -1, -1, a point off the map.
    for (int row = 0; row < table.getRowCount(); ++row)
        if (table.getCell(row, 0).text == name)
            return {table.getCell(row, 2).value, table.getCell(row, 3).value};
    return {-1, -1};
}

// The span of land (opaque) pixels along the map's middle row and the map's own column.
struct Land
{
    // The span starts out empty, with left beyond right, so the first land pixel sets both ends. A
    // map that has no land or does not load keeps these values and fails the check that the land
    // reaches both edges.
    int left = 1024;
    int right = -1;
    bool centre = false;
};

// Goes through the pixels of every row, not just the middle one, so left and right are the
// outermost land columns of the whole picture, an inset included. Only centre looks at a single
// column.
Land landOf(const QString& mapFile)
{
    Land land;
    TargaImage map;
    if (!map.load(QFile::encodeName(mapFile).constData()))
        return land;
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            // Four bytes a pixel, alpha last. Land is exactly 255: the sea has an alpha of 254, as
            // makesMapSet checks in the hole of Ring, so a test for any alpha above 0 would take
            // the sea for land.
            if (map.pixels[(y * map.width + x) * 4 + 3] != 255)
                continue;
            land.left = std::min(land.left, x);
            land.right = std::max(land.right, x);
            // On a map of 1024 by 768 this is column 512 and rows 345 to 423. One land pixel there
            // is enough.
            land.centre = land.centre || (x == map.width / 2 && std::abs(y - map.height / 2) < 40);
        }
    }
    return land;
}

// Every file under `folder` with its bytes, to show that a failed run changed nothing.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Hidden entries are included because the tool's working folders have names that begin with a
    // dot; one left behind has to show up as a difference.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A folder cannot be opened as a file, so it is entered with a marker in place of its
        // bytes. That way a folder that was added or removed counts too, even an empty one. Two
        // snapshots are equal when paths and contents are; times and permissions are not compared.
        files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<dir>"));
    }
    return files;
}

} // namespace

class MapSetToolTest : public QObject
{
    Q_OBJECT

private slots:
    // Makes the two shared inputs once. The Shapefile is converted from the GeoJSON file, so that
    // one has to be written first. If a check fails here, Qt Test does not go on to the tests that
    // need the files.
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        geojson = writeFile(folder.filePath(QStringLiteral("fixture.geojson")), fixture);
        QVERIFY(!geojson.isEmpty());
        // A Shapefile is several files side by side, so it gets a folder of its own, which must
        // exist before GDAL writes into it.
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("shp"))));
        shapefile = writeShapefile(geojson, folder.filePath(QStringLiteral("shp")));
        QVERIFY(!shapefile.isEmpty());
    }

    // Both inputs hold the same features and are held to the same expectations: the format must
    // not change names, column types, missing values or pixels. The paths are already set, as
    // initTestCase runs before the data slots.
    void makesMapSet_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("GeoJSON") << geojson;
        QTest::newRow("Shapefile") << shapefile;
    }

    // Ownership, land and anchors as the map plane sees them: every opaque pixel of a cut-out,
    // drawn centred on its anchor, lies on the map's land and on no other cut-out; together the
    // cut-outs cover the land exactly; each anchor picks its own region.
    void makesMapSet()
    {
        QFETCH(QString, input);
        // Each data row writes to its own folder, out-GeoJSON or out-Shapefile, so the second run
        // starts without an earlier map set in its way.
        const QString dir =
            folder.filePath(QStringLiteral("out-") + QString::fromLatin1(QTest::currentDataTag()));
        const Run run = runTool({input, QStringLiteral("--name-field"), QStringLiteral("name"),
                                 QStringLiteral("--out"), dir});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // Regions are numbered from 1 in the order of the input's features: "a/b" is the fourth
        // and ".." the eighth, counted before the two Twins are merged.
        QVERIFY2(run.out.contains(QStringLiteral("renamed region 4 \"a/b\" to \"a_b\"")),
                 qPrintable(run.out));
        QVERIFY(run.out.contains(QStringLiteral("renamed region 8 \"..\" to \"__\"")));
        QVERIFY(run.out.contains(QStringLiteral("merged 2 regions named \"Twin\" into one")));
        QVERIFY(run.out.contains(QStringLiteral("1 region is too small to own a pixel; it keeps "
                                                "the pixel at its centre: \"Speck\", all in ")));
        QVERIFY(QFile::exists(dir + QStringLiteral("/report.txt")));
        // Eight features with the two Twins made one are seven regions; a cut-out for each and the
        // map itself are eight pictures.
        QVERIFY(
            run.out.contains(QStringLiteral("done: 7 regions, 8 pictures, 2 renamed, 1 merged")));

        DataTable table;
        QVERIFY(table.load(dir + QStringLiteral("/fixture.txt")));
        // No label field was named, yet code is not among the columns: its values have become the
        // short column, as the "AL" of Alpha shows below.
        QCOMPARE(table.getColumnNames(),
                 (std::vector<QString>{QStringLiteral("name"), QStringLiteral("short"),
                                       QStringLiteral("x"), QStringLiteral("y"),
                                       QStringLiteral("pop"), QStringLiteral("share")}));
        // 1 stands for a text column and 2 for a number column. The share column stays a number
        // column in spite of the null for Islands.
        QCOMPARE(table.getColumnTypes(), (std::vector<int>{1, 1, 2, 2, 2, 2}));
        QStringList names;
        for (int row = 0; row < table.getRowCount(); ++row)
            names << table.getCell(row, 0).text;
        // Rows keep the order of the features, and the merged Twin stands where its first part
        // stood. The checks below rely on these positions: 1 is Ring, 2 Islands, 4 Twin and 5
        // Speck.
        QCOMPARE(names, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Ring"),
                                     QStringLiteral("Islands"), QStringLiteral("a_b"),
                                     QStringLiteral("Twin"), QStringLiteral("Speck"),
                                     QStringLiteral("__")}));
        QCOMPARE(table.getCell(0, 1).text, QStringLiteral("AL"));
        QCOMPARE(table.getCell(4, 4).value, 50.0f); // a merged region keeps its first facts
        // a null number is a missing value, not 0
        QVERIFY(table.isMissing(2, 5));
        QCOMPARE(table.getCell(0, 5).value, 1.5f);

        TargaImage map;
        // The whole map is called usa.tga whatever land it shows, which is also why a region of
        // that name has to be renamed.
        QVERIFY(map.load(QFile::encodeName(dir + QStringLiteral("/map/usa.tga")).constData()));
        QCOMPARE(int(map.width), 1024);
        QCOMPARE(int(map.height), 768);
        // The alpha lookups below step four bytes a pixel and would read the wrong bytes, or run
        // past the end, in a picture stored with fewer.
        QCOMPARE(map.storedBytesPerPixel(), 4);
        const auto mapAlpha = [&](int x, int y) { return map.pixels[(y * 1024 + x) * 4 + 3]; };

        // For each pixel of the map, the row of the region whose cut-out covers it, or -1 for
        // none. It is filled while the cut-outs are checked for overlap and then used to examine
        // the shapes. Row 0 is the bottom of the map.
        std::vector<int> owner(1024 * 768, -1);
        // The images are kept until the end of the test, because the pictures made from their
        // pixels are still used by the hit tests after the loop.
        std::vector<std::unique_ptr<TargaImage>> cutOuts;
        std::vector<MapLayout::Picture> pictures;
        long opaque = 0;
        for (int row = 0; row < table.getRowCount(); ++row) {
            const QString name = names[row];
            auto cut = std::make_unique<TargaImage>();
            // A picture is found by nothing but the name in the data file, so the name in the
            // table and the file name have to be the same text.
            QVERIFY2(cut->load(QFile::encodeName(dir + QStringLiteral("/map/") + name +
                                                 QStringLiteral(".tga"))
                                   .constData()),
                     qPrintable(name));
            QCOMPARE(cut->storedBytesPerPixel(), 4);
            const float ax = table.getCell(row, 2).value;
            const float ay = table.getCell(row, 3).value;
            // drawn centred on the anchor, bottom-up like the texture
            const float left = ax * 1024.0f - cut->width / 2.0f;
            const float bottom = ay * 768.0f - cut->height / 2.0f;
            // The edges must fall on whole pixels. A cut-out 5 pixels wide that starts at column
            // 100 has its centre at 102.5, so x is 102.5 / 1024 and left comes out as 102.5 - 2.5
            // = 100. Were it between two pixels, the int() below would compare the wrong columns.
            QCOMPARE(left, std::round(left));
            QCOMPARE(bottom, std::round(bottom));
            for (int y = 0; y < cut->height; ++y) {
                for (int x = 0; x < cut->width; ++x) {
                    if (cut->pixels[(y * cut->width + x) * 4 + 3] != 255)
                        continue;
                    const int mx = int(left) + x;
                    const int my = int(bottom) + y;
                    // Has to come before the lookups in the map and in owner, which do not check
                    // their index.
                    QVERIFY2(mx >= 0 && my >= 0 && mx < 1024 && my < 768, qPrintable(name));
                    QVERIFY2(mapAlpha(mx, my) == 255,
                             qPrintable(
                                 QStringLiteral("%1 off land at %2,%3").arg(name).arg(mx).arg(my)));
                    int& who = owner[size_t(my * 1024 + mx)];
                    // The message may be put together even when the check holds, and then who is
                    // still -1; names is therefore indexed only if there is an owner.
                    QVERIFY2(who < 0, qPrintable(QStringLiteral("%1 and %2 own %3,%4")
                                                     .arg(name, who >= 0 ? names[who] : QString())
                                                     .arg(mx)
                                                     .arg(my)));
                    who = row;
                    ++opaque;
                }
            }
            MapLayout::Picture picture;
            picture.anchorX = ax;
            picture.anchorY = ay;
            picture.width = cut->width;
            picture.height = cut->height;
            picture.bitsPerPixel = cut->bitsPerPixel;
            picture.pixels = cut->pixels;
            picture.size = cut->size;
            pictures.push_back(picture);
            cutOuts.push_back(std::move(cut));
        }
        long land = 0;
        for (int i = 0; i < 1024 * 768; ++i)
            land += map.pixels[i * 4 + 3] == 255 ? 1 : 0;
        // Each opaque pixel was found to lie on land and no two share a place, so equal counts
        // mean that no land pixel is left without a region.
        QCOMPARE(opaque, land);
        // The pictures were added in row order, so the index that hitTest returns can be compared
        // with the row. This is the same lookup by position that a pick on the map needs.
        for (int row = 0; row < table.getRowCount(); ++row)
            QCOMPARE(MapLayout::hitTest(pictures, pictures[size_t(row)].anchorX,
                                        pictures[size_t(row)].anchorY),
                     row);

        // the hole is sea, the two islands have sea between them, the speck has its one pixel
        const auto ownedBox = [&](int region) {
            // A null rectangle joined with another gives the other, so the box grows from the
            // first pixel found. A region without pixels would give a null box.
            QRect box;
            for (int y = 0; y < 768; ++y)
                for (int x = 0; x < 1024; ++x)
                    if (owner[size_t(y * 1024 + x)] == region)
                        box |= QRect(x, y, 1, 1);
            return box;
        };
        // Ring runs from 5 to 9 degrees and its hole from 6 to 8, both centred on 7, so the middle
        // of its box falls well inside the hole.
        const QPoint hole = ownedBox(1).center();
        QCOMPARE(owner[size_t(hole.y() * 1024 + hole.x())], -1);
        // The hole is not just unowned but drawn as sea, whose alpha is one less than that of
        // land.
        QCOMPARE(int(mapAlpha(hole.x(), hole.y())), 254);
        const QRect islands = ownedBox(2);
        bool gap = false;
        // Islands has one part from 10 to 12 degrees and one from 14 to 16. The outer columns of
        // the box each hold a pixel by the way the box is made, so a column without one can only
        // lie between the two parts.
        for (int x = islands.left(); x <= islands.right() && !gap; ++x) {
            bool any = false;
            for (int y = islands.top(); y <= islands.bottom(); ++y)
                any = any || owner[size_t(y * 1024 + x)] == 2;
            gap = !any;
        }
        QVERIFY(gap);
        // The layer is 16 degrees wide on 1024 pixels, at most about 64 pixels a degree. At 0.0005
        // degrees Speck would be some 0.03 of a pixel wide, so the one pixel it has is given to it
        // and does not come from its area.
        QCOMPARE(ownedBox(5).width() * ownedBox(5).height(), 1);
    }

    // A failed run says why and leaves DIR, and the folder it is in, as they were.
    void refusesAndLeavesDirAlone_data()
    {
        // An @ in the arguments and in the message stands for the temporary folder, whose path is
        // not known until the test runs.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // 1 is for a run that fails on its input or its output folder, 2 for an option whose value
        // is not accepted, such as an empty --out or a bad --size.
        QTest::addColumn<int>("status");
        QTest::newRow("missing file")
            << QStringList{QStringLiteral("@/none.geojson"), QStringLiteral("--name-field"),
                           QStringLiteral("name"), QStringLiteral("--out"), QStringLiteral("@/set")}
            << QStringLiteral("no such file: @/none.geojson") << 1;
        QTest::newRow("no polygons")
            << QStringList{QStringLiteral("@/points.geojson"), QStringLiteral("--name-field"),
                           QStringLiteral("name"), QStringLiteral("--out"), QStringLiteral("@/set")}
            << QStringLiteral("has no polygons") << 1;
        // Field names are matched by case: the layer has "name", and "NAME" is refused with a list
        // of the fields there are.
        QTest::newRow("unknown field")
            << QStringList{QStringLiteral("@/fixture.geojson"), QStringLiteral("--name-field"),
                           QStringLiteral("NAME"), QStringLiteral("--out"), QStringLiteral("@/set")}
            << QStringLiteral("no field \"NAME\" in layer fixture; its fields: name, code, pop, "
                              "share")
            << 1;
        QTest::newRow("unknown layer") << QStringList{QStringLiteral("@/fixture.geojson"),
                                                      QStringLiteral("--name-field"),
                                                      QStringLiteral("name"),
                                                      QStringLiteral("--layer"),
                                                      QStringLiteral("roads"),
                                                      QStringLiteral("--out"),
                                                      QStringLiteral("@/set")}
                                       << QStringLiteral("no layer \"roads\"") << 1;
        QTest::newRow("DIR is a file")
            << QStringList{QStringLiteral("@/fixture.geojson"), QStringLiteral("--name-field"),
                           QStringLiteral("name"), QStringLiteral("--out"),
                           QStringLiteral("@/set/keep.txt")}
            << QStringLiteral("cannot write @/set/keep.txt: it is a file, not a folder") << 1;
        QTest::newRow("DIR under a file")
            << QStringList{QStringLiteral("@/fixture.geojson"), QStringLiteral("--name-field"),
                           QStringLiteral("name"), QStringLiteral("--out"),
                           QStringLiteral("@/set/keep.txt/inner")}
            << QStringLiteral("cannot write @/set/keep.txt/inner") << 1;
        // DIR holds an earlier map set's map but no list of what was written: the user's
        QTest::newRow("DIR holds other files")
            << QStringList{QStringLiteral("@/fixture.geojson"), QStringLiteral("--name-field"),
                           QStringLiteral("name"), QStringLiteral("--out"), QStringLiteral("@/set")}
            << QStringLiteral("@/set holds files that are not a map set's: keep.txt, "
                              "map/regions.geojson, map/usa.tga; move them away, or give --force")
            << 1;
        // The folder also holds keep.txt, which is a reason for refusal in the row above; the
        // message expected here is the one about the input.
        QTest::newRow("DIR holds the input")
            << QStringList{QStringLiteral("@/set/map/regions.geojson"),
                           QStringLiteral("--name-field"), QStringLiteral("name"),
                           QStringLiteral("--out"), QStringLiteral("@/set")}
            << QStringLiteral("the output folder @/set holds the input") << 1;
        // --force lets the tool write beside files that are not its own, but not into the folder
        // it is reading from.
        QTest::newRow("DIR is the input's folder")
            << QStringList{QStringLiteral("@/set/map/regions.geojson"),
                           QStringLiteral("--name-field"),
                           QStringLiteral("name"),
                           QStringLiteral("--out"),
                           QStringLiteral("@/set/map"),
                           QStringLiteral("--force")}
            << QStringLiteral("the output folder @/set/map holds the input") << 1;
        QTest::newRow("empty --out")
            << QStringList{QStringLiteral("@/fixture.geojson"), QStringLiteral("--name-field"),
                           QStringLiteral("name"), QStringLiteral("--out"), QString()}
            << QStringLiteral("--out is empty") << 2;
        // Three regions reach latitude 120 and one has x at 500000, so just Valid is left of five.
        // A single bad region among many is left out and the run goes on, as
        // gdalAdviceAndInvalidRegions shows. The folder @/new does not exist beforehand and must
        // not exist afterwards.
        QTest::newRow("mostly unplaceable")
            << QStringList{QStringLiteral("@/unplaceable.geojson"), QStringLiteral("--name-field"),
                           QStringLiteral("name"), QStringLiteral("--out"), QStringLiteral("@/new")}
            << QStringLiteral("4 of 5 regions cannot be placed; nothing was written: region 1 "
                              "\"North1\" has coordinates that are not longitude/latitude "
                              "(x 0 to 5, y 80 to 120), though the layer says they are")
            << 1;
        QTest::newRow("bad size") << QStringList{QStringLiteral("@/fixture.geojson"),
                                                 QStringLiteral("--name-field"),
                                                 QStringLiteral("name"),
                                                 QStringLiteral("--out"),
                                                 QStringLiteral("@/set"),
                                                 QStringLiteral("--size"),
                                                 QStringLiteral("10x10")}
                                  << QStringLiteral("--size must be") << 2;
    }

    // Every row gets a fresh folder with all the inputs and a set folder that already has
    // contents, so a row just needs to name what it uses.
    void refusesAndLeavesDirAlone()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(int, status);
        QTemporaryDir work;
        const QString root = work.path();
        QVERIFY(!writeFile(root + QStringLiteral("/fixture.geojson"), fixture).isEmpty());
        QVERIFY(!writeFile(root + QStringLiteral("/points.geojson"), points).isEmpty());
        QVERIFY(QDir().mkpath(root + QStringLiteral("/set/map")));
        QVERIFY(!writeFile(root + QStringLiteral("/set/keep.txt"), "old data").isEmpty());
        QVERIFY(!writeFile(root + QStringLiteral("/set/map/usa.tga"), "old map").isEmpty());
        // A usable layer inside the output folder, for the two rows where the tool would have to
        // write over or around its own input.
        QVERIFY(!writeFile(root + QStringLiteral("/set/map/regions.geojson"), fixture).isEmpty());
        QVERIFY(!writeFile(root + QStringLiteral("/unplaceable.geojson"), unplaceable).isEmpty());
        // Taken of the whole folder and not of set alone, so that a new output folder or a working
        // folder left beside it is noticed. It has to come after the last input is written.
        const auto before = snapshot(root);

        for (QString& argument : arguments)
            argument.replace(QLatin1Char('@'), root);
        const Run run = runTool(arguments);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(QString(message).replace(QLatin1Char('@'), root)),
                 qPrintable(run.err));
        QCOMPARE(snapshot(root), before);
    }

    // A second run replaces what the first wrote and nothing else: a folder with files of the
    // user's is refused, with --force they stay, and one where the map set goes is never
    // replaced. The folders are made as the umask says, not for the owner alone.
    void replacesOnlyItsOwnFiles()
    {
        QTemporaryDir work;
        // The umask is fixed so that the expected permissions do not depend on who runs the test:
        // 0777 less 022 is 0755, all rights for the owner, reading and entering for everyone else.
        const mode_t oldMask = umask(022);
        const QString dir = work.filePath(QStringLiteral("set"));
        const QStringList arguments{QStringLiteral("--name-field"), QStringLiteral("name"),
                                    QStringLiteral("--out"), dir};
        Run run = runTool(QStringList{geojson} + arguments);
        // The umask belongs to the whole process, so it is put back before the first check, which
        // would leave the function if it failed.
        umask(oldMask);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // Qt keeps each class of permissions in its own hexadecimal digit. The mask 0x0777 keeps
        // user, group and other and drops the separate owner digit; the flags expected here add up
        // to 0x0755.
        for (const QString& made : {dir, dir + QStringLiteral("/map")})
            QCOMPARE(QFileInfo(made).permissions() & 0x0777,
                     QFile::ReadUser | QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup |
                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        QVERIFY(QFileInfo(dir + QStringLiteral("/fixture.txt")).permissions() & QFile::ReadOther);

        // the same layer less Alpha, from another folder: its picture goes
        QByteArray lessAlpha(fixture);
        // Only the name changes. The set then has a picture the first run did not write,
        // Omega.tga, and no longer needs one that it did, Alpha.tga.
        lessAlpha.replace("\"name\": \"Alpha\"", "\"name\": \"Omega\"");
        QVERIFY(QDir().mkpath(work.filePath(QStringLiteral("other"))));
        // The file name stays fixture.geojson in a different folder, so that the second data file
        // is again fixture.txt and has to replace the first.
        const QString second =
            writeFile(work.filePath(QStringLiteral("other/fixture.geojson")), lessAlpha);
        QVERIFY(!writeFile(dir + QStringLiteral("/notes.txt"), "mine").isEmpty());
        const auto before = snapshot(dir);
        // The message lists notes.txt alone: the data file, the report and the pictures from the
        // first run are recognised as the tool's own and are no obstacle.
        run = runTool(QStringList{second} + arguments);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("holds files that are not a map set's: "
                                                 "notes.txt")),
                 qPrintable(run.err));
        QCOMPARE(snapshot(dir), before);

        // With --force the stranger stays while the outdated picture from the first run goes:
        // being left alone is for files the tool did not write.
        run = runTool(QStringList{second, QStringLiteral("--force")} + arguments);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/map/Alpha.tga")));
        QVERIFY(QFile::exists(dir + QStringLiteral("/map/Omega.tga")));
        QVERIFY(QFile::exists(dir + QStringLiteral("/fixture.txt")));
        QCOMPARE(QFile(dir + QStringLiteral("/notes.txt")).size(), 4);

        // a file of the user's where a picture goes
        QVERIFY(!writeFile(dir + QStringLiteral("/map/Alpha.tga"), "my own").isEmpty());
        const auto mine = snapshot(dir);
        // The second run removed its Alpha.tga, so the file now at that path is the user's. The
        // first layer has an Alpha again and would need the same path, and there even --force does
        // not overwrite.
        run = runTool(QStringList{geojson, QStringLiteral("--force")} + arguments);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("holds files of its own where the map set "
                                                 "goes: map/Alpha.tga")),
                 qPrintable(run.err));
        QCOMPARE(snapshot(dir), mine);
        // Nothing but the two folders made here may remain, hidden ones included, after two
        // successful runs and two refused ones.
        QCOMPARE(
            QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{QStringLiteral("other"), QStringLiteral("set")}));
    }

    // Layers as they come: what the tool says about them, and where their regions land.
    void readsLayersAsTheyCome()
    {
        QTemporaryDir work;
        // The output folder is named after the input and the extra options, so no run meets the
        // result of another: planar.shp goes to out-planar, and with --flip-y to
        // out-planar--flip-y.
        const auto make = [&](const QString& input, const QStringList& more) {
            return runTool(QStringList{input, QStringLiteral("--name-field"),
                                       QStringLiteral("name"), QStringLiteral("--out"),
                                       work.filePath(QStringLiteral("out-") +
                                                     QFileInfo(input).completeBaseName() +
                                                     more.join(QString()))} +
                           more);
        };

        // across the antimeridian: the projection is centred there and the bulk fills the
        // picture, the far square in an inset
        const QString across =
            writeFile(work.filePath(QStringLiteral("across.geojson")), acrossAntimeridian);
        Run run = make(across, {});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // West starts at 170 and East ends at -176, which is 184 when counted on across the
        // antimeridian; the middle is (170 + 184) / 2 = 177. The space after the number keeps
        // 177.5 or 1770 from matching.
        QVERIFY2(run.out.contains(QStringLiteral("+lon_0=177 ")), qPrintable(run.out));
        QVERIFY(run.out.contains(QStringLiteral("1 region far from the rest is drawn in an "
                                                "inset: \"Far\"")));
        const Land land = landOf(work.filePath(QStringLiteral("out-across/map/usa.tga")));
        QVERIFY(land.centre);
        // Within 25 of the 1024 columns of both edges. Had the far square been fitted along with
        // the rest, the bulk would be a small patch on the map.
        QVERIFY2(land.left <= 25 && land.right >= 1024 - 25,
                 qPrintable(QStringLiteral("%1 to %2").arg(land.left).arg(land.right)));

        // a sliver a billionth of a degree high: a pixel of its own, no folder left behind
        const QString thin = writeFile(work.filePath(QStringLiteral("thin.geojson")), sliver);
        run = make(thin, {});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(run.out.contains(QStringLiteral("too small to own a pixel; it keeps the pixel at "
                                                "its centre: \"Sliver\"")));

        // no coordinate system, degrees: taken as longitude/latitude, in one line
        const QString plainDegrees = writePlainShapefile(
            work.filePath(QStringLiteral("degrees.shp")),
            {{QStringLiteral("A"), QRectF(0, 0, 4, 4)}, {QStringLiteral("B"), QRectF(5, 0, 4, 4)}});
        // Squares from 0 to 9 degrees by 0 to 4 fit the bounds of longitude and latitude, so the
        // tool takes them as such and goes on to choose a projection, which its output names.
        run = make(plainDegrees, {});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(
            run.out.contains(QStringLiteral("the layer has no coordinate system; its "
                                            "coordinates lie within longitude and latitude "
                                            "bounds, so they are taken as longitude/latitude")));
        QVERIFY(run.out.contains(QStringLiteral("projected with +proj=")));

        // no coordinate system, metres with y downwards: plane coordinates, and --flip-y turns
        // them the right way up
        const QString planar =
            writePlainShapefile(work.filePath(QStringLiteral("planar.shp")),
                                {{QStringLiteral("North"), QRectF(500000, 0, 10000, 10000)},
                                 {QStringLiteral("South"), QRectF(500000, 20000, 10000, 10000)}});
        // An x of 500000 cannot be a longitude, so the numbers are used as they are. North lies at
        // y 0 to 10000 and South at 20000 to 30000, as in a layer whose y grows downwards.
        run = make(planar, {});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(run.out.contains(QStringLiteral("they are taken as plane coordinates, y upwards; "
                                                "which way is up cannot be known, so if the map "
                                                "comes out upside down, run again with --flip-y")));
        const QString upsideDown = work.filePath(QStringLiteral("out-planar/planar.txt"));
        // Anchors count from the bottom. With y taken as upwards the smaller y of North puts it
        // below South, so the map is upside down, as the message warned it might be.
        QVERIFY(anchorOf(upsideDown, QStringLiteral("North")).y() <
                anchorOf(upsideDown, QStringLiteral("South")).y());
        run = make(planar, {QStringLiteral("--flip-y")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(run.out.contains(QStringLiteral("y downwards (--flip-y)")));
        const QString upright = work.filePath(QStringLiteral("out-planar--flip-y/planar.txt"));
        // The same file with the option turned on gives the opposite order, which shows that the
        // regions themselves moved and not just the wording of the message.
        QVERIFY(anchorOf(upright, QStringLiteral("North")).y() >
                anchorOf(upright, QStringLiteral("South")).y());

        // The tool's working folders are hidden, so the filter has to ask for hidden entries or
        // the list would be empty whatever was left there.
        QCOMPARE(
            QDir(work.path())
                .entryList({QStringLiteral(".plexima-mapset-*")}, QDir::AllEntries | QDir::Hidden),
            QStringList());
    }

    // Places of one name apart from each other stay apart, and the tool names a field that tells
    // them apart; touching parts of one name are one region. A label field gives the short
    // column; other text fields are kept.
    void namesAndLabels()
    {
        QTemporaryDir work;
        const QString input =
            writeFile(work.filePath(QStringLiteral("places.geojson")), repeatedNames);
        const QString dir = work.filePath(QStringLiteral("set"));
        const Run run = runTool({input, QStringLiteral("--name-field"), QStringLiteral("name"),
                                 QStringLiteral("--label-field"), QStringLiteral("label"),
                                 QStringLiteral("--out"), dir});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // The Washingtons lie at 0 to 2 and 6 to 8 degrees, with Twin between them. The id field
        // is the one to suggest because it has four values for four features; label and state each
        // have three.
        QVERIFY2(run.out.contains(QStringLiteral(
                     "1 name is shared by 2 regions apart from each other (\"Washington\" (2 "
                     "regions)); each is a region of its own, numbered as \"Washington (2)\". "
                     "`id` has 4 distinct values: --name-field id names every region apart")),
                 qPrintable(run.out));
        // The halves of Twin share the edge at 4 degrees, and that contact is what makes them one
        // region where the two Washingtons stay two.
        QVERIFY(run.out.contains(QStringLiteral("merged 2 regions named \"Twin\" into one")));

        DataTable table;
        QVERIFY(table.load(dir + QStringLiteral("/places.txt")));
        // The label field has moved into the short column and is not repeated among the facts,
        // while id and state follow in the order of the layer.
        QCOMPARE(table.getColumnNames(),
                 (std::vector<QString>{QStringLiteral("name"), QStringLiteral("short"),
                                       QStringLiteral("x"), QStringLiteral("y"),
                                       QStringLiteral("id"), QStringLiteral("state")}));
        QCOMPARE(table.getColumnTypes(), (std::vector<int>{1, 1, 2, 2, 1, 1}));
        QStringList rows;
        for (int row = 0; row < table.getRowCount(); ++row)
            rows << QStringList{table.getCell(row, 0).text, table.getCell(row, 1).text,
                                table.getCell(row, 4).text, table.getCell(row, 5).text}
                        .join(QLatin1Char('|'));
        // The first Washington keeps its plain name and the second takes the number. Twin has the
        // id of its first half, C3; D4 is dropped by the merge.
        QCOMPARE(rows, (QStringList{QStringLiteral("Washington|WA|A1|Maine"),
                                    QStringLiteral("Washington (2)|WB|B2|Ohio"),
                                    QStringLiteral("Twin|TW|C3|Iowa")}));
    }

    // A second key is kept as the column "key" right after the anchors, as text; a field the
    // layer lacks, or the name field itself, is refused.
    void secondKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::newRow("an attribute") << QStringLiteral("id") << 0 << QString();
        QTest::newRow("no such field")
            << QStringLiteral("iso") << 1 << QStringLiteral("no field \"iso\" with values");
        QTest::newRow("the name field")
            << QStringLiteral("name") << 1 << QStringLiteral("is the name or label field");
    }

    void secondKey()
    {
        QFETCH(QString, key);
        QFETCH(int, status);
        QFETCH(QString, said);
        QTemporaryDir work;
        const QString input =
            writeFile(work.filePath(QStringLiteral("places.geojson")), repeatedNames);
        const QString dir = work.filePath(QStringLiteral("set"));
        const Run run = runTool({input, QStringLiteral("--name-field"), QStringLiteral("name"),
                                 QStringLiteral("--label-field"), QStringLiteral("label"),
                                 QStringLiteral("--key-field"), key, QStringLiteral("--out"), dir});
        QVERIFY2(run.status == status, qPrintable(run.err));
        if (status != 0) {
            QVERIFY2(run.err.contains(said), qPrintable(run.err));
            return;
        }
        DataTable table;
        QVERIFY(table.load(dir + QStringLiteral("/places.txt")));
        QCOMPARE(table.getColumnNames(),
                 (std::vector<QString>{QStringLiteral("name"), QStringLiteral("short"),
                                       QStringLiteral("x"), QStringLiteral("y"),
                                       QStringLiteral("key"), QStringLiteral("state")}));
        QCOMPARE(table.getColumnTypes()[4], int(ColumnType::String));
        QCOMPARE(table.getCell(1, 4).text, QStringLiteral("B2"));
    }

    // One region without polygons among many is left out by name; the report has every list.
    void namesWhatIsLeftOut()
    {
        QTemporaryDir work;
        // The feature without geometry comes first, so its number in the messages is 1 and the
        // squares after it are regions 2 to 25.
        QByteArray layer = R"({"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"name": "Nowhere"}, "geometry": null})";
        for (int i = 0; i < 24; ++i)
            layer += QStringLiteral(R"(,
{"type": "Feature", "properties": {"name": "R%1"},
 "geometry": {"type": "Polygon", "coordinates": [[[%1,0],[%2,0],[%2,1],[%1,1],[%1,0]]]}})")
                         .arg(i)
                         .arg(i + 1)
                         .toUtf8();
        layer += "]}";
        const QString input = writeFile(work.filePath(QStringLiteral("row.geojson")), layer);
        const QString dir = work.filePath(QStringLiteral("set"));
        const Run run = runTool({input, QStringLiteral("--name-field"), QStringLiteral("name"),
                                 QStringLiteral("--out"), dir});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("left out 1 region: region 1 \"Nowhere\" has no "
                                                 "polygons")),
                 qPrintable(run.out));
        // The report has to name the region under its own heading, so that the reason can still be
        // found when the printed output is gone.
        QFile report(dir + QStringLiteral("/report.txt"));
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(report.readAll());
        QVERIFY(text.contains(QStringLiteral("Regions left out:\n  region 1 \"Nowhere\"")));
        QVERIFY(text.contains(QStringLiteral("done: 24 regions")));
    }

    // GDAL's own advice reaches the user; a region outside longitude and latitude bounds is left
    // out before the projection is chosen, so it does not decide it.
    void gdalAdviceAndInvalidRegions()
    {
        QTemporaryDir work;
        QByteArray big = R"({"type": "FeatureCollection", "features": [{"type": "Feature",
 "properties": {"name": "Big"}, "geometry": {"type": "Polygon", "coordinates": [[)";
        // A circle of radius 5 with 60000 corners at nine decimals. Each corner takes about 26
        // characters, so this one feature comes to some 1.5 million bytes, above the limit of one
        // megabyte set below.
        for (int i = 0; i < 60000; ++i)
            big += QStringLiteral("[%1,%2],")
                       .arg(5.0 * std::cos(i * 2.0 * M_PI / 60000.0), 0, 'f', 9)
                       .arg(5.0 * std::sin(i * 2.0 * M_PI / 60000.0), 0, 'f', 9)
                       .toUtf8();
        // The loop began at 5,0, so this last point closes the ring; it also ends the list without
        // a trailing comma, which would not be valid JSON.
        big += "[5,0]]]}}]}";
        const QString bigInput = writeFile(work.filePath(QStringLiteral("big.geojson")), big);
        // The limit GDAL puts on one GeoJSON feature, in megabytes. Lowering it brings on the
        // error with a small file.
        CPLSetConfigOption("OGR_GEOJSON_MAX_OBJ_SIZE", "1");
        Run run = runTool({bigInput, QStringLiteral("--name-field"), QStringLiteral("name"),
                           QStringLiteral("--out"), work.filePath(QStringLiteral("big"))});
        // The option holds for the whole process, so it is cleared before the checks, which could
        // return early and leave the limit on for later tests.
        CPLSetConfigOption("OGR_GEOJSON_MAX_OBJ_SIZE", nullptr);
        QCOMPARE(run.status, 1);
        // GDAL's message names the option that raises the limit. The tool has to pass that text
        // on, as a plain statement that the file cannot be read would not help the user.
        QVERIFY2(run.err.contains(QStringLiteral("OGR_GEOJSON_MAX_OBJ_SIZE")), qPrintable(run.err));

        QByteArray layer = R"({"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"name": "Beyond"},
 "geometry": {"type": "Polygon", "coordinates": [[[100,80],[104,80],[104,120],[100,120],[100,80]]]}})";
        for (int i = 0; i < 24; ++i)
            layer += QStringLiteral(R"(,
{"type": "Feature", "properties": {"name": "R%1"},
 "geometry": {"type": "Polygon", "coordinates": [[[%1,0],[%2,0],[%2,1],[%1,1],[%1,0]]]}})")
                         .arg(i)
                         .arg(i + 1)
                         .toUtf8();
        layer += "]}";
        const QString input = writeFile(work.filePath(QStringLiteral("row.geojson")), layer);
        run = runTool({input, QStringLiteral("--name-field"), QStringLiteral("name"),
                       QStringLiteral("--out"), work.filePath(QStringLiteral("row"))});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // The squares run from 0 to 24 degrees, so the middle is 12. Had Beyond, at 100 to 104,
        // been counted, the range would be 0 to 104 and the middle 52.
        QVERIFY2(run.out.contains(QStringLiteral("+lon_0=12 ")), qPrintable(run.out));
        QVERIFY(run.out.contains(QStringLiteral("left out 1 region: region 1 \"Beyond\" has "
                                                "coordinates that are not longitude/latitude")));
    }

    // Outlines of groups of regions: another layer's shapes (a TopoJSON with two objects) or a
    // field's values dissolved. Two regions of one group show no line between them; regions of
    // two groups show one.
    void outlines_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("said");
        QTest::newRow("another layer")
            << QByteArray(twoObjects) << QStringLiteral("atlas.json")
            << QStringList{QStringLiteral("--layer"), QStringLiteral("counties"),
                           QStringLiteral("--outline-layer"), QStringLiteral("states")}
            << QStringLiteral("outlining 2 shapes of layer states");
        QTest::newRow("a field dissolved")
            << QByteArray(fourInARow) << QStringLiteral("row.geojson")
            << QStringList{QStringLiteral("--outline-field"), QStringLiteral("state")}
            << QStringLiteral("outlining 2 groups of regions by state");
    }

    void outlines()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, fileName);
        QFETCH(QStringList, options);
        QFETCH(QString, said);
        QTemporaryDir work;
        const QString path = writeFile(work.filePath(fileName), input);
        const QString out = work.filePath(QStringLiteral("out"));
        const Run run = runTool(QStringList{path, QStringLiteral("--name-field"),
                                            QStringLiteral("name"), QStringLiteral("--out"), out} +
                                options);
        QVERIFY2(run.status == 0, qPrintable(run.err + run.out));
        QVERIFY2(run.out.contains(said), qPrintable(run.out));

        TargaImage lines;
        QVERIFY(lines.load(
            QFile::encodeName(out + QStringLiteral("/map/usa-outlines.tga")).constData()));
        QCOMPARE(lines.width, 1024);
        QCOMPARE(lines.height, 768);
        const QString data = out + QLatin1Char('/') + QFileInfo(fileName).completeBaseName() +
                             QStringLiteral(".txt");
        // Whether a line crosses the row of the anchors near the middle between two regions.
        const auto lineBetween = [&](const QString& a, const QString& b) {
            const QPointF p = anchorOf(data, a);
            const QPointF q = anchorOf(data, b);
            const int x = int((p.x() + q.x()) / 2.0 * 1024.0);
            const int y = int(p.y() * 768.0);
            bool found = false;
            for (int dx = -3; dx <= 3; ++dx)
                found = found || lines.pixels[(y * lines.width + x + dx) * 4 + 3] == 255;
            return found;
        };
        QVERIFY(!lineBetween(QStringLiteral("A"), QStringLiteral("B")));
        QVERIFY(lineBetween(QStringLiteral("B"), QStringLiteral("C")));
        QVERIFY(!lineBetween(QStringLiteral("C"), QStringLiteral("D")));
        // inside a region, no line
        const QPointF a = anchorOf(data, QStringLiteral("A"));
        QCOMPARE(lines.pixels[(int(a.y() * 768) * 1024 + int(a.x() * 1024)) * 4 + 3], uint8_t(0));
        // the report lists the picture as the map set's own
        QVERIFY(QFile(out + QStringLiteral("/.plexima-mapset")).open(QIODevice::ReadOnly));
    }

    void outlineRefusals()
    {
        QTemporaryDir work;
        const QString path = writeFile(work.filePath(QStringLiteral("row.geojson")), fourInARow);
        const QStringList start{path, QStringLiteral("--name-field"), QStringLiteral("name"),
                                QStringLiteral("--out"), work.filePath(QStringLiteral("out"))};
        Run run = runTool(start +
                          QStringList{QStringLiteral("--outline-field"), QStringLiteral("county")});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("no field \"county\" to outline")),
                 qPrintable(run.err));
        run =
            runTool(start + QStringList{QStringLiteral("--outline-field"), QStringLiteral("state"),
                                        QStringLiteral("--outline-layer"), QStringLiteral("x")});
        QCOMPARE(run.status, 2);
        QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("out"))));
    }

    // Asking for help needs no input and is not an error: the text goes to the ordinary output,
    // the error stream stays empty and the status is 0.
    void help()
    {
        const Run run = runTool({QStringLiteral("--help")});
        QCOMPARE(run.status, 0);
        QVERIFY(run.err.isEmpty());
        // The option itself is the failure message, so a failed run says which one the help text
        // lacks.
        for (const char* option :
             {"--name-field", "--out", "--label-field", "--layer", "--projection", "--flip-y",
              "--size", "--force", "--help", "Example:"})
            QVERIFY2(run.out.contains(QLatin1String(option)), option);
    }

    // Names the map plane would refuse, or that would break the data file, become safe ones.
    void safeNames_data()
    {
        // The tests pass 3 as the region's number, which is where the name "region 3" comes from
        // when there is nothing usable in the name itself.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        // Accents, spaces and apostrophes are left as they are: a name is changed for a reason,
        // not reduced to plain letters.
        QTest::newRow("plain") << QStringLiteral("Côte d'Ivoire")
                               << QStringLiteral("Côte d'Ivoire");
        QTest::newRow("empty") << QString() << QStringLiteral("region 3");
        QTest::newRow("blank") << QStringLiteral("  ") << QStringLiteral("region 3");
        // "." and ".." mean folders on disk and cannot name a picture, so each dot becomes an
        // underscore. A dot within a longer name is a different case, not covered by these two
        // rows.
        QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("_");
        QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("__");
        QTest::newRow("slashes") << QStringLiteral("a/b\\c") << QStringLiteral("a_b_c");
        // A file name handed on as a C string would end at the NUL, and "a" and "b" would no
        // longer be one name.
        QTest::newRow("NUL") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
                             << QStringLiteral("a_b");
        QTest::newRow("separator and line break")
            << QStringLiteral("a;b\nc") << QStringLiteral("a_b_c");
        QTest::newRow("the map's own name")
            << QStringLiteral("usa") << QStringLiteral("usa (region)");
        // 300 letters are cut to 200, which leaves room for the file ending, and for a number,
        // within the 255 bytes that common file systems allow.
        QTest::newRow("too long") << QString(300, QLatin1Char('n'))
                                  << QString(200, QLatin1Char('n'));
    }

    // Checks the exact result and then asks MapLayout whether it would take the name as a file
    // name, so the tool and the map plane cannot drift apart on what is allowed.
    void safeNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        const QString made = MapSetNames::safeName(name, 3);
        QCOMPARE(made, safe);
        QVERIFY(MapLayout::isPlainFileName(made));
    }

    // A made-safe name that meets a name already there gets a number.
    void safeNamesStayDistinct()
    {
        // All three come to "a_b" once made safe. They keep their order, so the first, which
        // needed no change, has the name to itself and the others are numbered from 2.
        const MapSetNames::Result result = MapSetNames::prepare({{QStringLiteral("a_b"), {}},
                                                                 {QStringLiteral("a/b"), {}},
                                                                 {QStringLiteral("a\\b"), {}}});
        QCOMPARE(result.regions.size(), size_t(3));
        QCOMPARE(result.regions[0].name, QStringLiteral("a_b"));
        QCOMPARE(result.regions[1].name, QStringLiteral("a_b (2)"));
        QCOMPARE(result.regions[2].name, QStringLiteral("a_b (3)"));
        // Counts the names that differ from the input, which is why the first is not among them.
        QCOMPARE(result.renamed, 2);

        // names that differ only outside Latin-1 would share one picture file
        const MapSetNames::Result folded = MapSetNames::prepare(
            {{QStringLiteral("\u0141odz"), {}}, {QStringLiteral("\u0143odz"), {}}});
        QCOMPARE(folded.regions[0].name, QStringLiteral("\u0141odz"));
        // Neither first letter exists in Latin-1, so what remains to tell the file names apart is
        // the same "odz". The second gets a number but keeps its own letter; the name is not
        // reduced to what Latin-1 can hold.
        QCOMPARE(folded.regions[1].name, QStringLiteral("\u0143odz (2)"));
        QCOMPARE(folded.renamed, 1);
    }

private:
    // Holds the two shared inputs and the output of makesMapSet, and is deleted together with the
    // test object.
    QTemporaryDir folder;
    QString geojson;
    QString shapefile;
};

// The class with Q_OBJECT is defined in a .cpp file, so the code that moc generates for it has to
// be included below, after the full definition.
PLEXIMA_TEST_MAIN(MapSetToolTest)
#include "tst_mapsettool.moc"
