#include "TestSupport.h"

#include "common/SceneTypes.h"
#include "planes/PlaneKinds.h"
#include "planes/PlaneStyle.h"
#include "viewfile/ViewFile.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <random>
#include <sys/stat.h>

namespace {

// A well-formed view with `plane` as its only plane, and `extra` top-level keys.
QByteArray viewWith(const QByteArray& plane, const QByteArray& extra = {})
{
    // `extra` goes in just before "planes", so it has to end with a comma, as in "zoom": 2, with
    // the space after it. `plane` may also hold several planes separated by commas, which is how
    // the rows with too many planes are made.
    return R"({"format": "plexima view", "version": 1, "data": "d.txt", )" + extra +
           R"("planes": [)" + plane + "]}";
}

// A map needs no columns, so this plane is valid with three keys. Rows that test a top-level key
// use it, so that the plane itself gives no cause for refusal.
const QByteArray mapPlane = R"({"kind": "map", "position": [1, 2, -3], "rotation": [0, 30]})";

} // namespace

class ViewFileTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void refused_data();
    void refused();
    void writeTarget_data();
    void writeTarget();
    void floatsWrittenShortest();
    void mapChoicesKept();
};

void ViewFileTest::roundTrip()
{
    ViewFile view;
    view.dataFile = QStringLiteral("../data/états.txt");
    view.proposal = {4.0f, 1.0f, -5.0f};
    ViewPlane bar;
    bar.kind = PlaneKind::Bar;
    bar.columns = {{0, QStringLiteral("state")}, {4, QStringLiteral("population")}};
    bar.pose = {0.25f, -3.5f, -9.125f, -12.5f, 88.0f};
    bar.highlighted = 7;
    ViewPlane pie;
    pie.kind = PlaneKind::Pie;
    pie.columns = {{5, QStringLiteral("income")}, {5, QStringLiteral("income")}};
    pie.pose = {2.0f, 2.0f, -8.0f, 0.0f, 30.0f};
    pie.flat = true;
    pie.colours = {QColor(0x12, 0x34, 0x56), QColor(Qt::white)};
    ViewPlane sorted = bar;
    sorted.colour = {6, QStringLiteral("illiteracy")};
    sorted.sort = BarSort::Descending;
    sorted.showCount = 10;
    sorted.showBottom = true;
    ViewPlane map;
    map.kind = PlaneKind::Map;
    map.colour = {3, QStringLiteral("y")};
    ViewPlane shaded;
    shaded.kind = PlaneKind::Scatter;
    shaded.columns = {{4, QStringLiteral("population")}, {5, QStringLiteral("income")}};
    shaded.density = PointDensity::Shaded;
    ViewPlane points = shaded;
    points.density = PointDensity::Points;
    view.planes = {bar, pie, sorted, map, shaded, points};
    QVERIFY(!view.toJson().contains("picked")); // no pick, no key: written as before
    QVERIFY(!view.toJson().contains("bundle"));
    QVERIFY(!view.toJson().contains("camera")); // the opening camera is not written
    view.picked = {3, 17, 400000};
    view.hasCamera = true;
    view.camera = {1.25f, -0.5f, 3.0625f, -17.5f, 142.0f};
    view.bundle = QStringLiteral("région");

    ViewFile read;
    QString error;
    QVERIFY2(ViewFile::fromJson(view.toJson(), read, error), qPrintable(error));
    QCOMPARE(read.dataFile, view.dataFile);
    QCOMPARE(read.proposal.x, 4.0f);
    QCOMPARE(read.proposal.z, -5.0f);
    QCOMPARE(read.planes.size(), size_t(6));
    QCOMPARE(read.picked, view.picked);
    QCOMPARE(read.bundle, view.bundle);
    QVERIFY(read.hasCamera);
    QCOMPARE(read.camera, view.camera); // exactly, as plane poses
    for (size_t i = 0; i < 6; ++i) {
        const ViewPlane& a = view.planes[i];
        const ViewPlane& b = read.planes[i];
        QCOMPARE(b.kind, a.kind);
        QCOMPARE(b.pose, a.pose); // exactly: floats survive the decimal text
        QCOMPARE(b.flat, a.flat);
        QCOMPARE(b.highlighted, a.highlighted);
        QCOMPARE(b.colours, a.colours);
        QCOMPARE(b.colour.index, a.colour.index);
        QCOMPARE(b.colour.name, a.colour.name);
        QCOMPARE(b.sort, a.sort);
        QCOMPARE(b.showCount, a.showCount);
        QCOMPARE(b.showBottom, a.showBottom);
        QCOMPARE(b.density, a.density);
        QCOMPARE(b.columns.size(), a.columns.size());
        for (size_t c = 0; c < a.columns.size(); ++c) {
            QCOMPARE(b.columns[c].index, a.columns[c].index);
            QCOMPARE(b.columns[c].name, a.columns[c].name);
        }
    }
    // A plane that chose nothing is written as before: no new keys.
    const QByteArray json = view.toJson();
    ViewFile plain = view;
    plain.planes = {bar, pie};
    for (const char* key : {"colour\"", "sort", "top", "bottom", "density"})
        QVERIFY(!plain.toJson().contains(key));
    QVERIFY(json.contains("\"bottom\": 10"));
    QVERIFY(json.contains("\"sort\": \"descending\""));
    QVERIFY(json.contains("\"density\": \"on\""));
    QVERIFY(json.contains("\"density\": \"off\""));
}

void ViewFileTest::refused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");

    QTest::newRow("not JSON") << QByteArray("{\"format\": ") << QStringLiteral("not a view file");
    QTest::newRow("a data file") << QByteArray("state;x\nstring;float\n")
                                 << QStringLiteral("not a view file");
    QTest::newRow("another format")
        << QByteArray(R"({"format": "chart", "version": 1, "data": "d.txt", "planes": []})")
        << QStringLiteral("\"format\" is not \"plexima view\"");
    QTest::newRow("no version")
        << QByteArray(R"({"format": "plexima view", "data": "d.txt", "planes": []})")
        << QStringLiteral("no format version");
    QTest::newRow("a newer version")
        << QByteArray(R"({"format": "plexima view", "version": 2, "data": "d.txt", "planes": []})")
        << QStringLiteral("format version 2");
    QTest::newRow("unknown key at the top")
        << viewWith(mapPlane, R"("zoom": 2, )") << QStringLiteral("unknown key \"zoom\"");
    QTest::newRow("unknown key in a plane")
        << viewWith(R"({"kind": "map", "position": [1, 2, -3], "rotation": [0, 30], "size": 1})")
        << QStringLiteral("unknown key \"size\" in plane 1");
    QTest::newRow("no data file")
        << QByteArray(R"({"format": "plexima view", "version": 1, "planes": []})")
        << QStringLiteral("names no data file");
    QTest::newRow("unknown kind")
        << viewWith(R"({"kind": "line", "position": [1, 2, -3], "rotation": [0, 30]})")
        << QStringLiteral("\"kind\" in plane 1");
    // The kinds and their column rules, as the refusals name them: every kind of the table.
    QStringList kindNames;
    for (const PlaneKindRow& row : PlaneKinds::all())
        kindNames << QLatin1Char('"') + QLatin1String(row.fileName) + QLatin1Char('"');
    QVERIFY(kindNames.size() >= 4);
    const QString lastKind = kindNames.takeLast();
    QTest::newRow("every kind named")
        << viewWith(R"({"kind": "line", "position": [1, 2, -3], "rotation": [0, 30]})")
        << QStringLiteral("\"kind\" in plane 1 must be %1 or %2")
               .arg(kindNames.join(QStringLiteral(", ")), lastKind);
    QTest::newRow("map with columns")
        << viewWith(R"({"kind": "map", "columns": [{"index": 0, "name": "a"}],
                        "position": [1, 2, -3], "rotation": [0, 30]})")
        << QStringLiteral("a map plane takes no \"columns\" in plane 1");
    QTest::newRow("pie without columns")
        << viewWith(
               R"({"kind": "pie", "columns": [], "position": [1, 2, -3], "rotation": [0, 30]})")
        << QStringLiteral("\"columns\" in plane 1 must name at least one column");
    QTest::newRow("bar chart with three columns")
        << viewWith(
               R"({"kind": "bar", "columns": [{"index": 0, "name": "a"}, {"index": 1, "name": "b"},
                        {"index": 2, "name": "c"}], "position": [1, 2, -3], "rotation": [0, 30]})")
        << QStringLiteral("\"columns\" in plane 1 must name the title and the source column");
    QTest::newRow("colours of a bar chart")
        << viewWith(
               R"({"kind": "bar", "columns": [{"index": 0, "name": "a"}, {"index": 1, "name": "b"}],
                        "colours": ["#ff0000"], "position": [1, 2, -3], "rotation": [0, 30]})")
        << QStringLiteral("\"colours\" in plane 1 must be a pie's list of colours");
    QTest::newRow("short position")
        << viewWith(R"({"kind": "map", "position": [1, 2], "rotation": [0, 30]})")
        << QStringLiteral("\"position\" in plane 1 must be a list of 3 numbers");
    QTest::newRow("position out of range")
        << viewWith(R"({"kind": "map", "position": [1, 2, 1e300], "rotation": [0, 30]})")
        << QStringLiteral("out of range");
    QTest::newRow("bar chart with one column")
        << viewWith(R"({"kind": "bar", "columns": [{"index": 0, "name": "a"}],
                        "position": [1, 2, -3], "rotation": [0, 30]})")
        << QStringLiteral("title and the source");
    QTest::newRow("column without a name") << viewWith(R"({"kind": "pie", "columns": [{"index": 0}],
                        "position": [1, 2, -3], "rotation": [0, 30]})")
                                           << QStringLiteral("\"name\"");
    QTest::newRow("negative highlight")
        << viewWith(R"({"kind": "map", "position": [1, 2, -3], "rotation": [0, 30],
                        "highlighted": -1})")
        << QStringLiteral("\"highlighted\"");
    QTest::newRow("picked rows not a list")
        << viewWith(mapPlane, R"("picked": 4, )") << QStringLiteral("\"picked\" must be a list");
    QTest::newRow("a negative picked row")
        << viewWith(mapPlane, R"("picked": [2, -1], )") << QStringLiteral("whole row numbers");
    QTest::newRow("a picked row that is no whole number")
        << viewWith(mapPlane, R"("picked": [2.5], )") << QStringLiteral("whole row numbers");
    QTest::newRow("a camera that is no object")
        << viewWith(mapPlane, R"("camera": [0, 0, 0], )") << QStringLiteral("\"camera\" must be");
    QTest::newRow("a camera without its turn")
        << viewWith(mapPlane, R"("camera": {"position": [0, 0, 0]}, )")
        << QStringLiteral("\"rotation\" of the camera must be a list of 2");
    QTest::newRow("a camera with a key it does not know")
        << viewWith(mapPlane,
                    R"("camera": {"position": [0, 0, 0], "rotation": [0, 0], "zoom": 2}, )")
        << QStringLiteral("unknown key \"zoom\" of the camera");
    QTest::newRow("a camera looking past straight down")
        << viewWith(mapPlane, R"("camera": {"position": [0, 0, 0], "rotation": [-95, 0]}, )")
        << QStringLiteral("pitch");
    QTest::newRow("a camera far out")
        << viewWith(mapPlane, R"("camera": {"position": [0, 1e9, 0], "rotation": [0, 0]}, )")
        << QStringLiteral("out of range");
    QTest::newRow("a bundle that names no column")
        << viewWith(mapPlane, R"("bundle": "", )") << QStringLiteral("\"bundle\" must name");
    QTest::newRow("a bundle by a column number")
        << viewWith(mapPlane, R"("bundle": 4, )") << QStringLiteral("\"bundle\" must name");
    QTest::newRow("two flat planes")
        << viewWith(R"({"kind": "map", "position": [1, 2, -3], "rotation": [0, 30], "flat": true},
                       {"kind": "map", "position": [1, 2, -3], "rotation": [0, 30], "flat": true})")
        << QStringLiteral("2 flat planes");
    QTest::newRow("a colour that is none")
        << viewWith(R"({"kind": "pie", "columns": [{"index": 0, "name": "a"}], "colours": ["#zz"],
                        "position": [1, 2, -3], "rotation": [0, 30]})")
        << QStringLiteral("not a colour");
    QTest::newRow("a pie coloured by a column")
        << viewWith(R"({"kind": "pie", "columns": [{"index": 0, "name": "a"}],
                        "colour": {"index": 1, "name": "b"}, "position": [1, 2, -3],
                        "rotation": [0, 30]})")
        << QStringLiteral("a pie plane takes no \"colour\" in plane 1");
    QTest::newRow("a colour column without a name")
        << viewWith(R"({"kind": "map", "colour": {"index": 1}, "position": [1, 2, -3],
                        "rotation": [0, 30]})")
        << QStringLiteral("\"name\"");
    QTest::newRow("a sorted map")
        << viewWith(R"({"kind": "map", "sort": "ascending", "position": [1, 2, -3],
                        "rotation": [0, 30]})")
        << QStringLiteral("a map plane takes no \"sort\", \"top\" or \"bottom\"");
    const QByteArray barStart =
        R"({"kind": "bar", "columns": [{"index": 0, "name": "a"}, {"index": 1, "name": "b"}],
            "position": [1, 2, -3], "rotation": [0, 30], )";
    QTest::newRow("an order that is none")
        << viewWith(barStart + R"("sort": "by size"})")
        << QStringLiteral("\"sort\" in plane 1 must be \"ascending\" or \"descending\"");
    QTest::newRow("top 0") << viewWith(barStart + R"("top": 0})")
                           << QStringLiteral("\"top\" in plane 1 must be a whole number of 1");
    QTest::newRow("bottom 2.5") << viewWith(barStart + R"("bottom": 2.5})")
                                << QStringLiteral("\"bottom\" in plane 1 must be a whole number");
    QTest::newRow("a map shaded by density")
        << viewWith(R"({"kind": "map", "density": "on", "position": [1, 2, -3],
                        "rotation": [0, 30]})")
        << QStringLiteral("a map plane takes no \"density\" in plane 1");
    QTest::newRow("a density that is none")
        << viewWith(R"({"kind": "scatter", "columns": [{"index": 0, "name": "a"},
                        {"index": 1, "name": "b"}], "density": "auto", "position": [1, 2, -3],
                        "rotation": [0, 30]})")
        << QStringLiteral("\"density\" in plane 1 must be \"on\" or \"off\"");
    QTest::newRow("top and bottom")
        << viewWith(barStart + R"("top": 3, "bottom": 3})") << QStringLiteral("not both");
    QByteArray planes = mapPlane;
    for (int i = 1; i < ViewFile::maxPlanes + 1; ++i)
        planes += ", " + mapPlane;
    QTest::newRow("more planes than a view holds")
        << viewWith(planes) << QStringLiteral("lists 33 planes; a view holds at most 32");
    // the whole name, and what is wrong with it after it
    QTest::newRow("a NUL in the data file's name")
        << QByteArray(R"({"format": "plexima view", "version": 1, "data": "usa\u0000.txt",
                          "planes": []})")
        << QStringLiteral("\"usa\\0.txt\" holds a NUL character");
    // a map's scale, classes and dots; a chart's label column
    QTest::newRow("an unknown scale")
        << viewWith(R"({"kind": "map", "position": [1, 2, -3], "rotation": [0, 30],
                        "scale": "log"})")
        << QStringLiteral("\"scale\" in plane 1 must be \"continuous\", \"quantiles\"");
    QTest::newRow("two classes")
        << viewWith(R"({"kind": "map", "position": [1, 2, -3], "rotation": [0, 30],
                        "scale": "quantiles", "classes": 2})")
        << QStringLiteral("\"classes\" in plane 1 must be a whole number from 3 to 9");
    QTest::newRow("dots on a bar chart")
        << viewWith(
               R"({"kind": "bar", "columns": [{"index": 0, "name": "a"}, {"index": 1, "name": "b"}],
                        "position": [1, 2, -3], "rotation": [0, 30], "dots": "all"})")
        << QStringLiteral("a bar plane takes no \"dots\"");
    QTest::newRow("unknown dots")
        << viewWith(R"({"kind": "map", "position": [1, 2, -3], "rotation": [0, 30],
                        "dots": "some"})")
        << QStringLiteral("\"dots\" in plane 1 must be \"auto\", \"all\" or \"none\"");
    QTest::newRow("a label on a map")
        << viewWith(R"({"kind": "map", "position": [1, 2, -3], "rotation": [0, 30],
                        "label": {"index": 0, "name": "a"}})")
        << QStringLiteral("a map plane takes no \"label\"");
}

void ViewFileTest::refused()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    ViewFile view;
    // A marker value: if fromJson() stored anything before finding the mistake, this name would be
    // gone afterwards.
    view.dataFile = QStringLiteral("kept.txt");
    QString reason;
    QVERIFY(!ViewFile::fromJson(json, view, reason));
    QVERIFY2(reason.contains(error), qPrintable(reason));
    // The reason has to stay on one line, even where the refused text itself contains line breaks,
    // as the data file row does.
    QVERIFY(!reason.contains(QLatin1Char('\n')));
    // Nothing of a refused file is taken.
    QCOMPARE(view.dataFile, QStringLiteral("kept.txt"));
}

void ViewFileTest::writeTarget_data()
{
    // An empty error means that writing must succeed.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("error");

    QTest::newRow("a new file") << QStringLiteral("new.plexima") << QString();
    QTest::newRow("a file replaced") << QStringLiteral("old.plexima") << QString();
    QTest::newRow("a named pipe") << QStringLiteral("pipe.plexima")
                                  << QStringLiteral("is a named pipe, not a plain file");
    QTest::newRow("a folder") << QStringLiteral("folder.plexima")
                              << QStringLiteral("is a folder, not a plain file");
    QTest::newRow("a device") << QStringLiteral("/dev/zero")
                              << QStringLiteral("is a character device, not a plain file");
}

// A view is written beside its target and renamed into place, so a reader never sees half of
// it; a target that is no plain file is refused, never opened (a pipe would block until read).
void ViewFileTest::writeTarget()
{
    QFETCH(QString, target);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An absolute target such as /dev/zero is returned as it stands, so that row points at the
    // real device and not into the temporary folder.
    const QString path = QDir(dir.path()).absoluteFilePath(target);
    // The first letters of the target decide what is waiting at the path: a pipe, a folder or an
    // old file. A new table row needs a matching prefix, or nothing is set up for it.
    if (target.startsWith(QLatin1String("pipe")))
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (target.startsWith(QLatin1String("folder")))
        QVERIFY(QDir(dir.path()).mkdir(target));
    // 100,000 bytes are far more than the new view needs, so any old content left behind would
    // follow the JSON and spoil the read. The file is closed at the end of this block, before the
    // view is written.
    if (target.startsWith(QLatin1String("old"))) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
    }

    ViewFile view;
    // A view without a data file is refused on reading, so even this view with no planes needs a
    // name.
    view.dataFile = QStringLiteral("d.txt");
    QString reason;
    const bool written = view.write(path, reason);
    QCOMPARE(written, error.isEmpty());
    if (!written) {
        QVERIFY2(reason.contains(error), qPrintable(reason));
        // A refused pipe or folder must not have been replaced by a plain file. Absolute targets
        // are exempt from this check.
        QVERIFY(!QFileInfo(path).isFile() || target.startsWith(QLatin1Char('/')));
        return;
    }
    ViewFile read;
    QVERIFY2(ViewFile::read(path, read, reason), qPrintable(reason));
    QCOMPARE(read.dataFile, view.dataFile);
    // nothing left beside it
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{target});
}

// A pose is written in the fewest digits that read back as the same float: what the user
// typed or dragged to, not the float's binary noise, and exact all the same.
void ViewFileTest::floatsWrittenShortest()
{
    ViewFile view;
    view.dataFile = QStringLiteral("d.txt");
    ViewPlane plane;
    plane.kind = PlaneKind::Map;
    // Apart from -8.5, none of these is exact in binary: 0.1f is really about 0.1000000015, and
    // 25.3f about 25.2999992.
    plane.pose = {-1.2f, 2.9f, -8.5f, 0.1f, 25.3f};
    view.planes = {plane};
    const QByteArray json = view.toJson();
    // The comma after the digits proves that the number stops there; -1.2000000477 would not
    // match. 25.3 ends its list and has no comma, but its long form begins with 25.29 and would
    // not match either.
    QVERIFY2(json.contains("-1.2,") && json.contains("2.9,") && json.contains("0.1,") &&
                 json.contains("25.3"),
             json.constData());

    // A fixed seed makes each run draw the same sequence, so a failure can be repeated.
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> coordinate(-1000.0f, 1000.0f);
    std::uniform_int_distribution<int> digits(0, 6);
    for (int round = 0; round < 200; ++round) {
        ViewFile many;
        many.dataFile = view.dataFile;
        // 30 planes stay below the limit of 32 that fromJson() enforces. Over 200 rounds that
        // makes 30,000 floats.
        for (int i = 0; i < 30; ++i) {
            // whole numbers, short decimals and full-precision floats alike
            const float scale = std::pow(10.0f, static_cast<float>(digits(random)));
            // Rounds to between 0 and 6 decimals: with a scale of 10, 123.456 becomes 1234.56,
            // then 1235, then 123.5.
            const float a = std::round(coordinate(random) * scale) / scale;
            ViewPlane p;
            p.kind = PlaneKind::Map;
            // nextafter() gives the closest float to `a` on the side of zero. The two differ only
            // in the last bit, so text that is a digit too short would make them read back as the
            // same number.
            p.pose = {a, coordinate(random), std::nextafter(a, 0.0f), coordinate(random) / 7.0f,
                      -a};
            many.planes.push_back(p);
        }
        ViewFile read;
        QString error;
        QVERIFY2(ViewFile::fromJson(many.toJson(), read, error), qPrintable(error));
        for (size_t i = 0; i < many.planes.size(); ++i)
            QCOMPARE(read.planes[i].pose, many.planes[i].pose);
    }
}

void ViewFileTest::mapChoicesKept()
{
    // The scale, its classes, the dots and a label column come back as written; the defaults
    // are left out of the file.
    ViewFile view;
    view.dataFile = QStringLiteral("d.txt");
    ViewPlane map;
    map.kind = PlaneKind::Map;
    map.colour = {7, QStringLiteral("unemployment")};
    map.classing = ColourClassing::NaturalBreaks;
    map.classes = 7;
    map.dots = MapDots::None;
    ViewPlane bar;
    bar.kind = PlaneKind::Bar;
    bar.columns = {{0, QStringLiteral("name")}, {7, QStringLiteral("unemployment")}};
    bar.label = {0, QStringLiteral("name")};
    ViewPlane plain = map;
    plain.classing = ColourClassing::Continuous;
    plain.dots = MapDots::Auto;
    view.planes = {map, bar, plain};
    const QByteArray json = view.toJson();
    QVERIFY(json.contains("\"scale\": \"natural breaks\""));
    QCOMPARE(json.count("\"scale\""), 1);
    QCOMPARE(json.count("\"dots\""), 1);
    ViewFile read;
    QString error;
    QVERIFY2(ViewFile::fromJson(json, read, error), qPrintable(error));
    QCOMPARE(read.planes.size(), size_t(3));
    QCOMPARE(read.planes[0].classing, int(ColourClassing::NaturalBreaks));
    QCOMPARE(read.planes[0].classes, 7);
    QCOMPARE(read.planes[0].dots, int(MapDots::None));
    QCOMPARE(read.planes[1].label.index, 0);
    QCOMPARE(read.planes[1].label.name, QStringLiteral("name"));
    QCOMPARE(read.planes[2].classing, int(ColourClassing::Continuous));
    QCOMPARE(read.planes[2].dots, int(MapDots::Auto));
    QCOMPARE(read.planes[2].label.index, -1);
}

// The .moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
PLEXIMA_TEST_MAIN(ViewFileTest)
#include "tst_viewfile.moc"
