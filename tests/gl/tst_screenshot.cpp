#include "TestSupport.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <set>
#include <sys/stat.h>

namespace {

// A view of the sample with one map plane facing the camera, Oregon (row 36) picked.
QByteArray mapView()
{
    return QByteArray(R"({"format": "plexima view", "version": 1, "data": ")") +
           QByteArray(PLEXIMA_EXAMPLES) + R"(/usa-states.txt",
        "planes": [{"kind": "map", "position": [2, 1.5, -6], "rotation": [0, 0],
                    "highlighted": 36}]})";
}

// How many of twelve hue sectors hold at least `least` clearly coloured pixels.
int hueSectors(const QImage& image, int least)
{
    std::vector<int> counts(12, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.hsvSaturationF() > 0.2f && c.valueF() > 0.3f)
                ++counts[static_cast<size_t>(c.hsvHue() / 30 % 12)];
        }
    }
    return static_cast<int>(
        std::count_if(counts.begin(), counts.end(), [least](int n) { return n >= least; }));
}

// Runs the program on `input` with --screenshot `picture` until it ends; false when it did not
// end or crashed. `errors` gets its standard error.
bool screenshot(const QString& input, const QString& picture, int& exitCode, QString& errors,
                const QStringList& extra = {})
{
    QProcess program;
    // Under the sanitizers the window code is checked for leaks in the other tests' own
    // processes; at the end of the whole program LeakSanitizer reports two allocations made in
    // a library that is unloaded by then, which it cannot name or suppress.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":detect_leaks=0"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PLEXIMA_PROGRAM),
                  QStringList{input, QStringLiteral("--screenshot"), picture} + extra);
    if (!program.waitForFinished(120000))
        return false;
    errors = QString::fromLocal8Bit(program.readAllStandardError());
    exitCode = program.exitCode();
    return program.exitStatus() == QProcess::NormalExit;
}

} // namespace

class ScreenshotTest : public QObject
{
    Q_OBJECT

private slots:
    void run_data();
    void run();
    void pieColoursRepeat();
    void withoutDisplay_data();
    void withoutDisplay();
};

void ScreenshotTest::run_data()
{
    QTest::addColumn<QByteArray>("view");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errorHas");
    QTest::addColumn<int>("colourSectors");

    // The map's pastel regions (ten hue sectors on this map) and the picked region's yellow,
    // against a white view.
    QTest::newRow("map view") << mapView() << QStringLiteral("map.png") << 0 << QString() << 8;
    QTest::newRow("data file alone: an empty, white view")
        << QByteArray() << QStringLiteral("empty.png") << 0 << QString() << 0;
    QTest::newRow("missing file") << QByteArray("-") << QStringLiteral("none.png") << 1
                                  << QStringLiteral("no such file") << -1;
    QTest::newRow("view file with an unknown key")
        << QByteArray(R"({"format": "plexima view", "version": 1, "data": "x.txt",
                          "planes": [], "lens": 1})")
        << QStringLiteral("bad.png") << 1 << QStringLiteral("unknown key \"lens\"") << -1;
    // A target named size-WxH-* is drawn at that size, apart from the window: wider than the
    // display's window leaves the view, and smaller.
    QTest::newRow("a figure wider than the view")
        << mapView() << QStringLiteral("size-1900x1000-map.png") << 0 << QString() << 8;
    QTest::newRow("a small figure")
        << mapView() << QStringLiteral("size-320x200-map.png") << 0 << QString() << 8;
    QTest::newRow("picture into a missing folder")
        << mapView() << QStringLiteral("no/such/folder/map.png") << 1
        << QStringLiteral("cannot save the picture") << -1;
    // A target named pipe-* is made a named pipe first: nothing reads it, so writing into it
    // would wait for ever.
    QTest::newRow("picture onto a named pipe")
        << mapView() << QStringLiteral("pipe-map.png") << 1
        << QStringLiteral("is a named pipe, not a plain file") << -1;
    QTest::newRow("picture onto a folder") << mapView() << QStringLiteral("folder-map.png") << 1
                                           << QStringLiteral("is a folder, not a plain file") << -1;
}

void ScreenshotTest::run()
{
    QFETCH(QByteArray, view);
    QFETCH(QString, out);
    QFETCH(int, exitCode);
    QFETCH(QString, errorHas);
    QFETCH(int, colourSectors);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString input = QStringLiteral(PLEXIMA_EXAMPLES "/usa-states.txt");
    if (view == "-") {
        input = dir.filePath(QStringLiteral("missing.plexima"));
    } else if (!view.isEmpty()) {
        input = dir.filePath(QStringLiteral("view.plexima"));
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(view);
    }
    const QString picture = dir.filePath(out);
    if (out.startsWith(QLatin1String("pipe-")))
        QCOMPARE(mkfifo(QFile::encodeName(picture).constData(), 0600), 0);
    if (out.startsWith(QLatin1String("folder-")))
        QVERIFY(QDir(dir.path()).mkdir(out));
    const bool existed = QFileInfo::exists(picture);

    QStringList extra;
    QSize size;
    if (out.startsWith(QLatin1String("size-"))) {
        const QStringList parts = out.split(QLatin1Char('-'));
        extra << QStringLiteral("--size") << parts.at(1);
        const QStringList sides = parts.at(1).split(QLatin1Char('x'));
        size = QSize(sides.at(0).toInt(), sides.at(1).toInt());
    }
    int ended = -1;
    QString errors;
    QVERIFY2(screenshot(input, picture, ended, errors, extra), "the program did not end normally");
    QVERIFY2(ended == exitCode, qPrintable(errors));

    if (exitCode != 0) {
        QVERIFY2(errors.contains(errorHas), qPrintable(errors));
        QCOMPARE(QFileInfo::exists(picture), existed);
        QVERIFY(existed || !QFileInfo(picture).isFile());
        return;
    }
    const QImage image(picture);
    QVERIFY(!image.isNull());
    // The view asks for 1024 x 768 and the window gives it at least that; --size is kept.
    if (size.isValid())
        QCOMPARE(image.size(), size);
    else
        QVERIFY(image.width() >= 1024 && image.height() >= 768);
    QVERIFY(!image.hasAlphaChannel());
    const int sectors = hueSectors(image, size.isValid() && size.width() < 1024 ? 20 : 200);
    QVERIFY2(colourSectors == 0 ? sectors == 0 : sectors >= colourSectors,
             qPrintable(QString::number(sectors)));
    if (colourSectors == 0)
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::white));
}

// A pie without saved colours draws the same colours in every run, so a script's figure can
// be made again.
void ScreenshotTest::pieColoursRepeat()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString view = dir.filePath(QStringLiteral("pie.plexima"));
    QFile file(view);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(R"({"format": "plexima view", "version": 1, "data": ")") +
               QByteArray(PLEXIMA_EXAMPLES) + R"(/usa-states.txt",
        "planes": [{"kind": "pie", "position": [2, 1.5, -6], "rotation": [0, 0],
                    "columns": [{"index": 8, "name": "murder"}, {"index": 6,
                    "name": "illiteracy"}]}]})");
    file.close();
    std::vector<QImage> pictures;
    for (const char* name : {"first.png", "second.png"}) {
        int exitCode = -1;
        QString errors;
        QVERIFY2(screenshot(view, dir.filePath(QString::fromLatin1(name)), exitCode, errors),
                 "the program did not end normally");
        QVERIFY2(exitCode == 0, qPrintable(errors));
        pictures.emplace_back(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(!pictures.back().isNull());
        // a second apart, where the colours were once seeded by the clock
        if (pictures.size() == 1)
            QTest::qWait(1100);
    }
    QVERIFY(hueSectors(pictures[0], 200) > 0);
    QVERIFY(pictures[0] == pictures[1]);
}

void ScreenshotTest::withoutDisplay_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outputHas");
    QTest::addColumn<bool>("keepDisplay");

    const QString view = QStringLiteral(PLEXIMA_EXAMPLES "/usa-states.plexima");
    const QString usage = QStringLiteral("Usage:");
    // Without a platform named, the toolkit would look for the display that is not there.
    QTest::newRow("help") << QString() << QStringList{QStringLiteral("--help")} << 0 << usage
                          << false;
    QTest::newRow("an unknown option")
        << QString() << QStringList{QStringLiteral("--fast")} << 2 << usage << false;
    QTest::newRow("two files") << QString() << QStringList{view, view} << 2 << usage << false;
    QTest::newRow("a toolkit option and two files")
        << QString() << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb"), view, view}
        << 2 << usage << false;
    QTest::newRow("an empty file name")
        << QString()
        << QStringList{QString(), QStringLiteral("--screenshot"), QStringLiteral("x.png")} << 2
        << QStringLiteral("file name is empty") << false;
    // The offscreen platform starts without a display, but gives no OpenGL context.
    QTest::newRow("a picture without OpenGL")
        << QStringLiteral("offscreen")
        << QStringList{view, QStringLiteral("--screenshot"), QStringLiteral("x.png")} << 1
        << QStringLiteral("plexima: no usable OpenGL context") << false;
    QTest::newRow("a picture of no file")
        << QString() << QStringList{QStringLiteral("--screenshot"), QStringLiteral("x.png")} << 2
        << QStringLiteral("--screenshot needs a FILE to open") << false;
    // A window with no display to open it on: one line, not the toolkit's abort.
    QTest::newRow("a window without a display")
        << QString() << QStringList{view} << 1
        << QStringLiteral("plexima: no display to open the window on") << false;
    // Offscreen can borrow an OpenGL context from a display, but the view cannot draw there.
    QTest::newRow("offscreen while a display is set")
        << QStringLiteral("offscreen")
        << QStringList{view, QStringLiteral("--screenshot"), QStringLiteral("x.png")} << 1
        << QStringLiteral("plexima: no usable OpenGL context") << true;
}

// What needs no window never touches the window system, and what needs a window or OpenGL says
// so in one line when there is none: without any display, or on the offscreen platform.
void ScreenshotTest::withoutDisplay()
{
    QFETCH(QString, platform);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, outputHas);
    QFETCH(bool, keepDisplay);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (keepDisplay && !environment.contains(QStringLiteral("DISPLAY")))
        QSKIP("needs a display");
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!keepDisplay || std::strcmp(name, "DISPLAY") != 0)
            environment.remove(QString::fromLatin1(name));
    }
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":detect_leaks=0"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(dir.path());
    program.start(QStringLiteral(PLEXIMA_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput()) +
                           QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(output));
    QVERIFY2(program.exitCode() == exitCode, qPrintable(output));
    QVERIFY2(output.contains(outputHas), qPrintable(output));
    if (exitCode == 1) {
        // one line, and no picture
        const QString line = output.mid(output.indexOf(outputHas));
        QCOMPARE(line.count(QLatin1Char('\n')), 1);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("x.png"))));
    }
}

PLEXIMA_TEST_MAIN(ScreenshotTest)
#include "tst_screenshot.moc"
