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
#include <gdal_priv.h>
#include <memory>
#include <ogrsf_frmts.h>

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

const char points[] = R"({"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"name": "Here"},
 "geometry": {"type": "Point", "coordinates": [1, 2]}}]})";

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

Run runTool(const QStringList& arguments)
{
    Run run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = MapSetTool::run(arguments, out, err);
    return run;
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// The fixture again as an ESRI Shapefile, written through GDAL.
QString writeShapefile(const QString& geojson, const QString& folder)
{
    GDALAllRegister();
    std::unique_ptr<GDALDataset> source(
        GDALDataset::Open(QFile::encodeName(geojson).constData(), GDAL_OF_VECTOR));
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("ESRI Shapefile");
    if (!source || !driver)
        return {};
    const QString path = folder + QStringLiteral("/fixture.shp");
    std::unique_ptr<GDALDataset> target(
        driver->Create(QFile::encodeName(path).constData(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!target || !target->CopyLayer(source->GetLayer(0), "fixture"))
        return {};
    return path;
}

// Every file under `folder` with its bytes, to show that a failed run changed nothing.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<dir>"));
    }
    return files;
}

} // namespace

class MapSetToolTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        geojson = writeFile(folder.filePath(QStringLiteral("fixture.geojson")), fixture);
        QVERIFY(!geojson.isEmpty());
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("shp"))));
        shapefile = writeShapefile(geojson, folder.filePath(QStringLiteral("shp")));
        QVERIFY(!shapefile.isEmpty());
    }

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
        const QString dir =
            folder.filePath(QStringLiteral("out-") + QString::fromLatin1(QTest::currentDataTag()));
        const Run run = runTool({input, QStringLiteral("--name-field"), QStringLiteral("name"),
                                 QStringLiteral("--out"), dir});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("renamed region 4 \"a/b\" to \"a_b\"")),
                 qPrintable(run.out));
        QVERIFY(run.out.contains(QStringLiteral("renamed region 8 \"..\" to \"__\"")));
        QVERIFY(run.out.contains(QStringLiteral("merged 2 regions named \"Twin\" into one")));
        QVERIFY(run.out.contains(QStringLiteral("region \"Speck\" is too small for a pixel")));
        QVERIFY(
            run.out.contains(QStringLiteral("done: 7 regions, 8 pictures, 2 renamed, 1 merged")));

        DataTable table;
        QVERIFY(table.load(dir + QStringLiteral("/fixture.txt")));
        QCOMPARE(table.getColumnNames(),
                 (std::vector<QString>{QStringLiteral("name"), QStringLiteral("short"),
                                       QStringLiteral("x"), QStringLiteral("y"),
                                       QStringLiteral("pop"), QStringLiteral("share")}));
        QCOMPARE(table.getColumnTypes(), (std::vector<int>{1, 1, 2, 2, 2, 2}));
        QStringList names;
        for (int row = 0; row < table.getRowCount(); ++row)
            names << table.getCell(row, 0).text;
        QCOMPARE(names, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Ring"),
                                     QStringLiteral("Islands"), QStringLiteral("a_b"),
                                     QStringLiteral("Twin"), QStringLiteral("Speck"),
                                     QStringLiteral("__")}));
        QCOMPARE(table.getCell(0, 1).text, QStringLiteral("AL"));
        QCOMPARE(table.getCell(4, 4).value, 50.0f); // a merged region keeps its first facts

        TargaImage map;
        QVERIFY(map.load(QFile::encodeName(dir + QStringLiteral("/map/usa.tga")).constData()));
        QCOMPARE(int(map.width), 1024);
        QCOMPARE(int(map.height), 768);
        QCOMPARE(map.storedBytesPerPixel(), 4);
        const auto mapAlpha = [&](int x, int y) { return map.pixels[(y * 1024 + x) * 4 + 3]; };

        std::vector<int> owner(1024 * 768, -1);
        std::vector<std::unique_ptr<TargaImage>> cutOuts;
        std::vector<MapLayout::Picture> pictures;
        long opaque = 0;
        for (int row = 0; row < table.getRowCount(); ++row) {
            const QString name = names[row];
            auto cut = std::make_unique<TargaImage>();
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
            QCOMPARE(left, std::round(left));
            QCOMPARE(bottom, std::round(bottom));
            for (int y = 0; y < cut->height; ++y) {
                for (int x = 0; x < cut->width; ++x) {
                    if (cut->pixels[(y * cut->width + x) * 4 + 3] != 255)
                        continue;
                    const int mx = int(left) + x;
                    const int my = int(bottom) + y;
                    QVERIFY2(mx >= 0 && my >= 0 && mx < 1024 && my < 768, qPrintable(name));
                    QVERIFY2(mapAlpha(mx, my) == 255,
                             qPrintable(
                                 QStringLiteral("%1 off land at %2,%3").arg(name).arg(mx).arg(my)));
                    int& who = owner[size_t(my * 1024 + mx)];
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
        QCOMPARE(opaque, land);
        for (int row = 0; row < table.getRowCount(); ++row)
            QCOMPARE(MapLayout::hitTest(pictures, pictures[size_t(row)].anchorX,
                                        pictures[size_t(row)].anchorY),
                     row);

        // the hole is sea, the two islands have sea between them, the speck has its one pixel
        const auto ownedBox = [&](int region) {
            QRect box;
            for (int y = 0; y < 768; ++y)
                for (int x = 0; x < 1024; ++x)
                    if (owner[size_t(y * 1024 + x)] == region)
                        box |= QRect(x, y, 1, 1);
            return box;
        };
        const QPoint hole = ownedBox(1).center();
        QCOMPARE(owner[size_t(hole.y() * 1024 + hole.x())], -1);
        QCOMPARE(int(mapAlpha(hole.x(), hole.y())), 254);
        const QRect islands = ownedBox(2);
        bool gap = false;
        for (int x = islands.left(); x <= islands.right() && !gap; ++x) {
            bool any = false;
            for (int y = islands.top(); y <= islands.bottom(); ++y)
                any = any || owner[size_t(y * 1024 + x)] == 2;
            gap = !any;
        }
        QVERIFY(gap);
        QCOMPARE(ownedBox(5).width() * ownedBox(5).height(), 1);
    }

    // A failed run says why and leaves DIR, and the folder it is in, as they were.
    void refusesAndLeavesDirAlone_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("status");
        QTest::newRow("missing file")
            << QStringList{QStringLiteral("@/none.geojson"), QStringLiteral("--name-field"),
                           QStringLiteral("name"), QStringLiteral("--out"), QStringLiteral("@/set")}
            << QStringLiteral("no such file: @/none.geojson") << 1;
        QTest::newRow("no polygons")
            << QStringList{QStringLiteral("@/points.geojson"), QStringLiteral("--name-field"),
                           QStringLiteral("name"), QStringLiteral("--out"), QStringLiteral("@/set")}
            << QStringLiteral("has no polygons") << 1;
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
            << QStringLiteral("cannot write @/set/keep.txt") << 1;
        QTest::newRow("DIR under a file")
            << QStringList{QStringLiteral("@/fixture.geojson"), QStringLiteral("--name-field"),
                           QStringLiteral("name"), QStringLiteral("--out"),
                           QStringLiteral("@/set/keep.txt/inner")}
            << QStringLiteral("cannot write @/set/keep.txt/inner") << 1;
        QTest::newRow("bad size") << QStringList{QStringLiteral("@/fixture.geojson"),
                                                 QStringLiteral("--name-field"),
                                                 QStringLiteral("name"),
                                                 QStringLiteral("--out"),
                                                 QStringLiteral("@/set"),
                                                 QStringLiteral("--size"),
                                                 QStringLiteral("10x10")}
                                  << QStringLiteral("--size must be") << 2;
    }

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
        const auto before = snapshot(root);

        for (QString& argument : arguments)
            argument.replace(QLatin1Char('@'), root);
        const Run run = runTool(arguments);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(QString(message).replace(QLatin1Char('@'), root)),
                 qPrintable(run.err));
        QCOMPARE(snapshot(root), before);
    }

    // A second run into the same DIR replaces the map folder and the data file, keeps the rest.
    void replacesAnEarlierMapSet()
    {
        QTemporaryDir work;
        const QString dir = work.filePath(QStringLiteral("set"));
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/map")));
        QVERIFY(!writeFile(dir + QStringLiteral("/map/Gone.tga"), "stale").isEmpty());
        QVERIFY(!writeFile(dir + QStringLiteral("/notes.txt"), "mine").isEmpty());
        const Run run = runTool({geojson, QStringLiteral("--name-field"), QStringLiteral("name"),
                                 QStringLiteral("--out"), dir});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/map/Gone.tga")));
        QVERIFY(QFile::exists(dir + QStringLiteral("/map/Alpha.tga")));
        QVERIFY(QFile::exists(dir + QStringLiteral("/fixture.txt")));
        QVERIFY(QFile::exists(dir + QStringLiteral("/notes.txt")));
        QCOMPARE(
            QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("set")});
    }

    // Names the map plane would refuse, or that would break the data file, become safe ones.
    void safeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << QStringLiteral("Côte d'Ivoire")
                               << QStringLiteral("Côte d'Ivoire");
        QTest::newRow("empty") << QString() << QStringLiteral("region 3");
        QTest::newRow("blank") << QStringLiteral("  ") << QStringLiteral("region 3");
        QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("_");
        QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("__");
        QTest::newRow("slashes") << QStringLiteral("a/b\\c") << QStringLiteral("a_b_c");
        QTest::newRow("NUL") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
                             << QStringLiteral("a_b");
        QTest::newRow("separator and line break")
            << QStringLiteral("a;b\nc") << QStringLiteral("a_b_c");
        QTest::newRow("the map's own name")
            << QStringLiteral("usa") << QStringLiteral("usa (region)");
        QTest::newRow("too long") << QString(300, QLatin1Char('n'))
                                  << QString(200, QLatin1Char('n'));
    }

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
        const MapSetNames::Result result = MapSetNames::prepare({{QStringLiteral("a_b"), {}},
                                                                 {QStringLiteral("a/b"), {}},
                                                                 {QStringLiteral("a\\b"), {}}});
        QCOMPARE(result.regions.size(), size_t(3));
        QCOMPARE(result.regions[0].name, QStringLiteral("a_b"));
        QCOMPARE(result.regions[1].name, QStringLiteral("a_b (2)"));
        QCOMPARE(result.regions[2].name, QStringLiteral("a_b (3)"));
        QCOMPARE(result.renamed, 2);

        // names that differ only outside Latin-1 would share one picture file
        const MapSetNames::Result folded = MapSetNames::prepare(
            {{QStringLiteral("\u0141odz"), {}}, {QStringLiteral("\u0143odz"), {}}});
        QCOMPARE(folded.regions[0].name, QStringLiteral("\u0141odz"));
        QCOMPARE(folded.regions[1].name, QStringLiteral("\u0143odz (2)"));
        QCOMPARE(folded.renamed, 1);
    }

private:
    QTemporaryDir folder;
    QString geojson;
    QString shapefile;
};

PLEXIMA_TEST_MAIN(MapSetToolTest)
#include "tst_mapsettool.moc"
