#include "TestSupport.h"

#include "app/CommandLine.h"

#include <QApplication>
#include <QtTest>

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void options_data();
    void options();
    void pictureSizes_data();
    void pictureSizes();
    void toolkitOptions_data();
    void toolkitOptions();
    void tableChoices_data();
    void tableChoices();
};

void CommandLineTest::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("run");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("screenshot");
    QTest::addColumn<QString>("mapSet");
    QTest::addColumn<QStringList>("messageHas");

    const QString usage = QStringLiteral("Usage:");
    QTest::newRow("nothing") << QStringList{} << true << 0 << QString() << QString() << QString()
                             << QStringList{};
    QTest::newRow("a data file") << QStringList{QStringLiteral("data.txt")} << true << 0
                                 << QStringLiteral("data.txt") << QString() << QString()
                                 << QStringList{};
    QTest::newRow("a view file and a picture")
        << QStringList{QStringLiteral("--screenshot"), QStringLiteral("out.png"),
                       QStringLiteral("my view.plexima")}
        << true << 0 << QStringLiteral("my view.plexima") << QStringLiteral("out.png") << QString()
        << QStringList{};
    QTest::newRow("picture with =")
        << QStringList{QStringLiteral("--screenshot=a.png"), QStringLiteral("v.plexima")} << true
        << 0 << QStringLiteral("v.plexima") << QStringLiteral("a.png") << QString()
        << QStringList{};
    QTest::newRow("picture of no file")
        << QStringList{QStringLiteral("--screenshot"), QStringLiteral("a.png")} << false << 2
        << QString() << QString() << QString()
        << QStringList{QStringLiteral("--screenshot needs a FILE"), usage};
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << false << 0 << QString()
                          << QString() << QString()
                          << QStringList{usage, QStringLiteral("--screenshot"),
                                         QStringLiteral("--version"), QStringLiteral("FILE")};
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << false << 0 << QString() << QString()
                        << QString() << QStringList{usage};
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << false << 0 << QString()
                             << QString() << QString()
                             << QStringList{QStringLiteral("plexima " PLEXIMA_TEST_VERSION "\n")};
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--fast"), QStringLiteral("data.txt")} << false << 2
        << QString() << QString() << QString() << QStringList{QStringLiteral("'fast'"), usage};
    QTest::newRow("two files") << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}
                               << false << 2 << QString() << QString() << QString()
                               << QStringList{QStringLiteral("a.txt, b.txt"), usage};
    QTest::newRow("picture without a name")
        << QStringList{QStringLiteral("--screenshot")} << false << 2 << QString() << QString()
        << QString() << QStringList{QStringLiteral("screenshot"), usage};
    QTest::newRow("a CSV file with a map set")
        << QStringList{QStringLiteral("--map-set"), QStringLiteral("world"),
                       QStringLiteral("figures.csv")}
        << true << 0 << QStringLiteral("figures.csv") << QString() << QStringLiteral("world")
        << QStringList{};
    QTest::newRow("a file named like an option, after --")
        << QStringList{QStringLiteral("--"), QStringLiteral("--odd.txt")} << true << 0
        << QStringLiteral("--odd.txt") << QString() << QString() << QStringList{};
    QTest::newRow("an empty file name")
        << QStringList{QString(), QStringLiteral("--screenshot"), QStringLiteral("out.png")}
        << false << 2 << QString() << QString() << QString()
        << QStringList{QStringLiteral("file name is empty"), usage};
}

void CommandLineTest::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, run);
    QFETCH(int, exitCode);
    QFETCH(QString, file);
    QFETCH(QString, screenshot);
    QFETCH(QString, mapSet);
    QFETCH(QStringList, messageHas);

    const CommandLineOptions options =
        CommandLine::parse(QStringList{QStringLiteral("plexima")} + arguments);
    QCOMPARE(options.run, run);
    QCOMPARE(options.exitCode, exitCode);
    QCOMPARE(options.file, file);
    QCOMPARE(options.screenshot, screenshot);
    QCOMPARE(options.mapSet, mapSet);
    for (const QString& part : messageHas)
        QVERIFY2(options.message.contains(part), qPrintable(options.message));
    // A program that goes on says nothing first; one that ends always says why.
    QCOMPARE(options.message.isEmpty(), run);
}

void CommandLineTest::pictureSizes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("messageHas");

    const QString shot = QStringLiteral("--screenshot=out.png");
    QTest::newRow("none: the view's own") << QStringList{shot} << QSize() << QString();
    QTest::newRow("a figure") << QStringList{shot, QStringLiteral("--size"),
                                             QStringLiteral("1600x1000")}
                              << QSize(1600, 1000) << QString();
    QTest::newRow("with = and a capital X")
        << QStringList{shot, QStringLiteral("--size=640X480")} << QSize(640, 480) << QString();
    QTest::newRow("the largest") << QStringList{shot, QStringLiteral("--size=8192x16")}
                                 << QSize(8192, 16) << QString();
    const QString wrong = QStringLiteral("--size takes");
    QTest::newRow("one number") << QStringList{shot, QStringLiteral("--size=1600")} << QSize()
                                << wrong;
    QTest::newRow("too small") << QStringList{shot, QStringLiteral("--size=15x100")} << QSize()
                               << wrong;
    QTest::newRow("too large") << QStringList{shot, QStringLiteral("--size=8193x100")} << QSize()
                               << wrong;
    QTest::newRow("negative") << QStringList{shot, QStringLiteral("--size=-40x100")} << QSize()
                              << wrong;
    QTest::newRow("spaces and units")
        << QStringList{shot, QStringLiteral("--size=1600 x 1000px")} << QSize() << wrong;
    QTest::newRow("without a picture") << QStringList{QStringLiteral("--size=1600x1000")} << QSize()
                                       << QStringLiteral("--size goes with --screenshot");
}

void CommandLineTest::pictureSizes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QSize, size);
    QFETCH(QString, messageHas);
    const CommandLineOptions options = CommandLine::parse(
        QStringList{QStringLiteral("plexima"), QStringLiteral("view.plexima")} + arguments);
    QCOMPARE(options.pictureSize, size);
    QCOMPARE(options.run, messageHas.isEmpty());
    QCOMPARE(options.exitCode, messageHas.isEmpty() ? 0 : 2);
    QVERIFY2(options.message.contains(messageHas), qPrintable(options.message));
}

// The sheet of a spreadsheet and the types of columns set by hand.
void CommandLineTest::tableChoices_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("messageHas");

    QTest::newRow("a sheet") << QStringList{QStringLiteral("--sheet"), QStringLiteral("Counties"),
                                            QStringLiteral("book.xlsx")}
                             << 0 << QStringLiteral("Counties") << QStringList{} << QString();
    QTest::newRow("types") << QStringList{QStringLiteral("--type"), QStringLiteral("zip=text"),
                                          QStringLiteral("--type=size = NUMBER"),
                                          QStringLiteral("a.csv")}
                           << 0 << QString()
                           << QStringList{QStringLiteral("zip=1"), QStringLiteral("size =2")}
                           << QString();
    QTest::newRow("a name with =")
        << QStringList{QStringLiteral("--type"), QStringLiteral("a=b=text"),
                       QStringLiteral("a.csv")}
        << 0 << QString() << QStringList{QStringLiteral("a=b=1")} << QString();
    QTest::newRow("an unknown type")
        << QStringList{QStringLiteral("--type"), QStringLiteral("zip=code"),
                       QStringLiteral("a.csv")}
        << 2 << QString() << QStringList{} << QStringLiteral("--type takes COLUMN=TYPE");
    QTest::newRow("no type") << QStringList{QStringLiteral("--type"), QStringLiteral("zip"),
                                            QStringLiteral("a.csv")}
                             << 2 << QString() << QStringList{} << QStringLiteral("\"zip\"");
    QTest::newRow("no column") << QStringList{QStringLiteral("--type"), QStringLiteral("=text"),
                                              QStringLiteral("a.csv")}
                               << 2 << QString() << QStringList{} << QStringLiteral("\"=text\"");
    QTest::newRow("an empty sheet name")
        << QStringList{QStringLiteral("--sheet="), QStringLiteral("a.ods")} << 2 << QString()
        << QStringList{} << QStringLiteral("--sheet needs a name");
}

void CommandLineTest::tableChoices()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, sheet);
    QFETCH(QStringList, types);
    QFETCH(QString, messageHas);

    const CommandLineOptions options =
        CommandLine::parse(QStringList{QStringLiteral("plexima")} + arguments);
    QCOMPARE(options.exitCode, exitCode);
    QCOMPARE(options.run, exitCode == 0);
    QCOMPARE(options.choices.sheet, sheet);
    QStringList read;
    for (const auto& [name, type] : options.choices.types)
        read << name + QLatin1Char('=') + QString::number(type);
    QCOMPARE(read, types);
    QVERIFY2(options.message.contains(messageHas), qPrintable(options.message));
}

void CommandLineTest::toolkitOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("kept");

    const QString a = QStringLiteral("a.txt");
    const QString fast = QStringLiteral("--fast");
    // An option the toolkit doesn't know stays in the list, so that parse can report it.
    QTest::newRow("none") << QStringList{a, fast} << QStringList{a, fast};
    // This option takes the next argument as its value, so both go. If the value stayed behind, it
    // would be taken for a data file.
    QTest::newRow("a platform and its name")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"), a}
        << QStringList{a};
    // One dash or two makes no difference. Flags such as -reverse have no value, so the argument
    // after them must be kept: --fast survives.
    QTest::newRow("two dashes, and flags")
        << QStringList{QStringLiteral("--platform"), QStringLiteral("xcb"),
                       QStringLiteral("-reverse"), fast, QStringLiteral("-sync")}
        << QStringList{fast};
    // -style is accepted in both forms. Written with = it is complete in itself, and the argument
    // after it is looked at afresh.
    QTest::newRow("a style after =, and as the next argument")
        << QStringList{QStringLiteral("-style=fusion"), QStringLiteral("-style"),
                       QStringLiteral("fusion"), a}
        << QStringList{a};
    // -platform is not recognised with =, so the argument is left in place for parse to judge.
    QTest::newRow("= where the toolkit takes none")
        << QStringList{QStringLiteral("-platform=offscreen"), a}
        << QStringList{QStringLiteral("-platform=offscreen"), a};
    QTest::newRow("the program's own options stay")
        << QStringList{QStringLiteral("--screenshot"), QStringLiteral("out.png"),
                       QStringLiteral("--map-set"), QStringLiteral("world"), a}
        << QStringList{QStringLiteral("--screenshot"), QStringLiteral("out.png"),
                       QStringLiteral("--map-set"), QStringLiteral("world"), a};
    // The search ends at --, which itself stays in the list, since parse needs it to read the rest
    // as file names.
    QTest::newRow("after --, names of files")
        << QStringList{QStringLiteral("--"), QStringLiteral("-platform"), a}
        << QStringList{QStringLiteral("--"), QStringLiteral("-platform"), a};
}

// The first look at the arguments, before any window system: the toolkit's options are left
// out, so a usage error among the rest is answered at once, and the rest parse as they will
// once the toolkit took its own.
void CommandLineTest::toolkitOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, kept);
    const QString program = QStringLiteral("plexima");
    // The first entry comes through unchanged, and what is kept stays in its old order.
    QCOMPARE(CommandLine::withoutToolkitOptions(QStringList{program} + arguments),
             QStringList{program} + kept);
}

PLEXIMA_TEST_MAIN(CommandLineTest)
#include "tst_commandline.moc"
