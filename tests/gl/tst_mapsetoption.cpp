/*
 * Runs the built program as a child process, once for each data row, and judges it from outside by
 * exit code, picture file and printed text. Each run gets its own temporary folder with one usable
 * map set, one folder that is no map set and the row's table; the row only picks which folder name
 * goes on the command line.
 */
#include "TargaFiles.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using TestSupport::writeFile;

// --map-set as the program takes it: a map set that is not there, is no map set or knows none
// of the file's names ends a --screenshot run with one line and exit code 1.
class MapSetOptionTest : public QObject
{
    Q_OBJECT

private slots:
    void screenshot_data()
    {
        QTest::addColumn<QString>("mapSet");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("errorHas");
        const QByteArray codes = "fips,rate\n01001,5\n02013,6\n";
        // These codes equal the first column of the counties.txt that screenshot() writes, leading
        // zeros included, so both rows find a region.
        QTest::newRow("joined by codes") << QStringLiteral("set") << codes << 0 << QString();
        QTest::newRow("no such folder")
            << QStringLiteral("gone") << codes << 1 << QStringLiteral("does not exist");
        QTest::newRow("no map set")
            << QStringLiteral("plain") << codes << 1 << QStringLiteral("is no map set");
        // The quoted comma must stay inside one field: the expected message lists two names, not
        // three. Its "2 regions" are the two data lines of counties.txt, so changing that file
        // changes this text.
        QTest::newRow("no name matches")
            << QStringLiteral("set") << QByteArray("name,rate\nAtlantis,5\n\"Oz, Land of\",6\n")
            << 1
            << QStringLiteral("no name matches (2 rows, 2 regions); names in the file: "
                              "\"Atlantis\", \"Oz, Land of\"");
    }

    void screenshot()
    {
        QFETCH(QString, mapSet);
        QFETCH(QByteArray, csv);
        QFETCH(int, exitCode);
        QFETCH(QString, errorHas);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("set/map")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("plain")));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("set/counties.txt")),
                          "county;short;x;y\nstring;string;float;float\n"
                          "01001;AU;0.25;0.5\n02013;AL;0.75;0.5\n"));
        QVERIFY(
            writeFile(dir.filePath(QStringLiteral("set/map/usa.tga")), TargaFiles::plain(8, 6)));
        // The folder has to exist and hold something, or this case would fall together with the
        // missing "gone".
        QVERIFY(writeFile(dir.filePath(QStringLiteral("plain/notes.txt")), "notes\n"));
        const QString data = dir.filePath(QStringLiteral("figures.csv"));
        QVERIFY(writeFile(data, csv));
        const QString picture = dir.filePath(QStringLiteral("out.png"));

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Appended to what the caller set, so other options survive. A leak report at exit would
        // otherwise change the exit code and standard error, which are both checked below.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) +
                               QStringLiteral(":detect_leaks=0"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(PLEXIMA_PROGRAM),
                      {QStringLiteral("--map-set"), dir.filePath(mapSet), data,
                       QStringLiteral("--screenshot"), picture});
        // Also false when the program could not be started, so a wrong path fails here.
        QVERIFY(program.waitForFinished(120000));
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
        // Checked first because an exit code means nothing after a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == exitCode, qPrintable(errors));
        // The folder is new, so a picture found here comes from this run; a failed run must leave
        // none.
        QCOMPARE(QFileInfo::exists(picture), exitCode == 0);
        if (exitCode == 0)
            return;
        // one line on standard error, and the reason on standard output as the load said it
        QCOMPARE(errors.count(QStringLiteral("plexima: ")), 1);
        QVERIFY2(errors.contains(errorHas), qPrintable(errors));
        QVERIFY2(output.contains(errorHas), qPrintable(output));
    }
};

PLEXIMA_TEST_MAIN(MapSetOptionTest)
#include "tst_mapsetoption.moc"
