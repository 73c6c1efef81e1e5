#include "TestSupport.h"

#include "data/CsvReader.h"
#include "data/DataTable.h"
#include "planes/ResourcePath.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A row as text: string cells as they are, numbers in the shortest form.
QString rowText(const DataTable& table, int row)
{
    QStringList cells;
    const std::vector<int> types = table.getColumnTypes();
    for (size_t c = 0; c < types.size(); ++c) {
        const DataCell cell = table.getCell(row, int(c));
        cells << (cell.type == ColumnType::String ? cell.text : QString::number(cell.value));
    }
    return cells.join(QLatin1Char('|'));
}

const QByteArray mapSetData = "country;short;x;y;area\n"
                              "string;string;float;float;float\n"
                              "Aland;AL;0.25;0.5;10\n"
                              "Borduria;BO;0.5;0.75;20\n"
                              "Carpania;CA;0.75;0.25;30\n";

} // namespace

class CsvReaderTest : public QObject
{
    Q_OBJECT

private slots:
    // The process runs in a decimal-comma locale (see TestSupport): numbers still need a point.
    void reads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");

        QTest::newRow("quotes and separators in quotes")
            << QByteArray("name,motto\n\"Smith, J\",\"He said \"\"hi\"\"\"\n")
            << QStringList{QStringLiteral("name"), QStringLiteral("motto")} << QList<int>{1, 1}
            << QStringList{QStringLiteral("Smith, J|He said \"hi\"")} << QString();
        QTest::newRow("line breaks in quotes")
            << QByteArray("a,b\n\"two\nlines\",1\n\"three\r\nmore\",2\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QList<int>{1, 2}
            << QStringList{QStringLiteral("two\nlines|1"), QStringLiteral("three\r\nmore|2")}
            << QString();
        QTest::newRow("semicolons, a comma in a field")
            << QByteArray("a;b;c\nx,y;1.5;2\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
            << QList<int>{1, 2, 2} << QStringList{QStringLiteral("x,y|1.5|2")} << QString();
        QTest::newRow("tabs, inner spaces kept")
            << QByteArray("a\tb\nx y\t2\n \t3\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QList<int>{1, 2}
            << QStringList{QStringLiteral("x y|2"), QStringLiteral("|3")} << QString();
        QTest::newRow("quoted separators do not decide")
            << QByteArray("\"a;b\",c\n\"x;y\",1\n")
            << QStringList{QStringLiteral("a;b"), QStringLiteral("c")} << QList<int>{1, 2}
            << QStringList{QStringLiteral("x;y|1")} << QString();
        QTest::newRow("byte order mark, CRLF")
            << QByteArray("\xEF\xBB\xBFname,v\r\nA,1\r\nB,2\r\n")
            << QStringList{QStringLiteral("name"), QStringLiteral("v")} << QList<int>{1, 2}
            << QStringList{QStringLiteral("A|1"), QStringLiteral("B|2")} << QString();
        QTest::newRow("empty cells")
            << QByteArray("a,b,c,d\nx,,3,\n,2,,\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d")}
            << QList<int>{1, 2, 2, 1}
            << QStringList{QStringLiteral("x|0|3|"), QStringLiteral("|2|0|")} << QString();
        QTest::newRow("ragged rows")
            << QByteArray("a,b,c\nx,1,2\ny,3\nz,4,5,6\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
            << QList<int>{1, 2, 2}
            << QStringList{QStringLiteral("x|1|2"), QStringLiteral("y|3|0"),
                           QStringLiteral("z|4|5")}
            << QStringLiteral("record 3 has fewer fields");
        QTest::newRow("decimal commas are text")
            << QByteArray("name;v;w\nA;12,5;1\nB;3;2,0\n")
            << QStringList{QStringLiteral("name"), QStringLiteral("v"), QStringLiteral("w")}
            << QList<int>{1, 1, 1}
            << QStringList{QStringLiteral("A|12,5|1"), QStringLiteral("B|3|2,0")} << QString();
        QTest::newRow("numbers") << QByteArray("a,v\nx,1e3\ny,-0.5\nz, 7 \nw,+.25\n")
                                 << QStringList{QStringLiteral("a"), QStringLiteral("v")}
                                 << QList<int>{1, 2}
                                 << QStringList{QStringLiteral("x|1000"), QStringLiteral("y|-0.5"),
                                                QStringLiteral("z|7"), QStringLiteral("w|0.25")}
                                 << QString();
        QTest::newRow("almost numbers are text")
            << QByteArray("a;v;w\nx;12abc;1 000\ny;3;4\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("v"), QStringLiteral("w")}
            << QList<int>{1, 1, 1}
            << QStringList{QStringLiteral("x|12abc|1 000"), QStringLiteral("y|3|4")} << QString();
        QTest::newRow("percent values")
            << QByteArray("a,share,mixed\nx,40%,1%\ny,60.5%,2\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("share"), QStringLiteral("mixed")}
            << QList<int>{1, 3, 2}
            << QStringList{QStringLiteral("x|40|1"), QStringLiteral("y|60.5|2")} << QString();
        QTest::newRow("percent header")
            << QByteArray("a,share %\nx,40\ny,\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("share %")} << QList<int>{1, 3}
            << QStringList{QStringLiteral("x|40"), QStringLiteral("y|0")} << QString();
        QTest::newRow("header only")
            << QByteArray("a,b\n") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
            << QList<int>{1, 1} << QStringList{} << QString();
    }

    void reads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, types);
        QFETCH(QStringList, rows);
        QFETCH(QString, message);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("table.csv"));
        QVERIFY(TestSupport::writeFile(path, bytes));
        DataTable table;
        QVERIFY(table.load(path));
        const std::vector<QString> readNames = table.getColumnNames();
        const std::vector<int> readTypes = table.getColumnTypes();
        QCOMPARE(QStringList(readNames.begin(), readNames.end()), names);
        QCOMPARE(QList<int>(readTypes.begin(), readTypes.end()), types);
        QStringList read;
        for (int r = 0; r < table.getRowCount(); ++r) {
            QCOMPARE(size_t(table.getRowLength(r)), size_t(names.size()));
            read << rowText(table, r);
        }
        QCOMPARE(read, rows);
        if (message.isEmpty())
            QCOMPARE(table.lastMessage, QString());
        else
            QVERIFY2(table.lastMessage.contains(message), qPrintable(table.lastMessage));
    }

    // An empty file has no header: refused, and the table before it stays.
    void refusesEmptyFile()
    {
        QTemporaryDir folder;
        const QString good = folder.filePath(QStringLiteral("good.csv"));
        const QString empty = folder.filePath(QStringLiteral("empty.CSV"));
        QVERIFY(TestSupport::writeFile(good, "a,b\nx,1\n"));
        QVERIFY(TestSupport::writeFile(empty, ""));
        DataTable table;
        QVERIFY(table.load(good));
        QVERIFY(!table.load(empty));
        QCOMPARE(table.getRowCount(), 1);
        QCOMPARE(table.getCell(0, 0).text, QStringLiteral("x"));
    }

    void typeSummary()
    {
        QCOMPARE(CsvReader::typeSummary({1, 2, 2, 3, 1, 2, 2, 2}),
                 QStringLiteral("2 text, 6 numbers"));
        QCOMPARE(CsvReader::typeSummary({1, 2}), QStringLiteral("1 text, 1 number"));
    }

    // A CSV file without anchors takes them from a map set: beside it, or named by the user;
    // names the map set lacks keep empty anchors and are listed.
    void joinsMapSet_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("chooseFile");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<bool>("joined");
        QTest::addColumn<QStringList>("rows");
        const QByteArray stats = "land,gdp,growth %\nBorduria,2.5,3\nAland,1,4\nNowhere,9,5\n";
        const QStringList joinedRows{QStringLiteral("Borduria|BO|0.5|0.75|2.5|3"),
                                     QStringLiteral("Aland|AL|0.25|0.5|1|4"),
                                     QStringLiteral("Nowhere||nan|nan|9|5")};
        QTest::newRow("beside the file") << true << false << stats << true << joinedRows;
        QTest::newRow("named folder") << false << false << stats << true << joinedRows;
        QTest::newRow("named data file") << false << true << stats << true << joinedRows;
        QTest::newRow("too few names match")
            << true << false << QByteArray("land,gdp\nAland,1\nX,2\nY,3\n") << false
            << QStringList{QStringLiteral("Aland|1"), QStringLiteral("X|2"), QStringLiteral("Y|3")};
        QTest::newRow("anchors of its own")
            << true << false << QByteArray("land,short,x,y\nAland,A,0.1,0.2\n") << false
            << QStringList{QStringLiteral("Aland|A|0.1|0.2")};
    }

    void joinsMapSet()
    {
        QFETCH(bool, beside);
        QFETCH(bool, chooseFile);
        QFETCH(QByteArray, csv);
        QFETCH(bool, joined);
        QFETCH(QStringList, rows);

        QTemporaryDir root;
        const QString mapSet = root.filePath(QStringLiteral("set"));
        const QString tableFolder = beside ? mapSet : root.filePath(QStringLiteral("mine"));
        QVERIFY(QDir().mkpath(mapSet + QStringLiteral("/map")));
        QVERIFY(QDir().mkpath(tableFolder));
        QVERIFY(TestSupport::writeFile(mapSet + QStringLiteral("/world.txt"), mapSetData));
        QVERIFY(TestSupport::writeFile(mapSet + QStringLiteral("/map/usa.tga"), "picture"));
        QVERIFY(TestSupport::writeFile(mapSet + QStringLiteral("/readme.txt"), "not a table\n"));
        const QString path = tableFolder + QStringLiteral("/stats.csv");
        QVERIFY(TestSupport::writeFile(path, csv));

        DataTable table;
        if (!beside)
            table.mapSetChoice = chooseFile ? mapSet + QStringLiteral("/world.txt") : mapSet;
        QVERIFY(table.load(path));
        QStringList read;
        for (int r = 0; r < table.getRowCount(); ++r)
            read << rowText(table, r);
        QCOMPARE(read, rows);
        if (joined) {
            QCOMPARE(table.getColumnNames()[1], QStringLiteral("short"));
            QCOMPARE(table.getColumnTypes(), (std::vector<int>{1, 1, 2, 2, 2, 3}));
            QCOMPARE(table.mapSetFolder, QDir(mapSet).absolutePath());
            QVERIFY2(table.lastMessage.contains(QStringLiteral("1 name not in the map set "
                                                               "world.txt: \"Nowhere\"")),
                     qPrintable(table.lastMessage));
            // the map plane then reads the map set's pictures
            QCOMPARE(ResourcePath::resolveMapPicture(QStringLiteral("map/Aland.tga"),
                                                     table.mapSetFolder),
                     QFile::encodeName(mapSet + QStringLiteral("/map/Aland.tga")));
        } else {
            QCOMPARE(table.mapSetFolder, QDir(tableFolder).absolutePath());
        }
    }

    // A native data file finds a map set beside it; without one the pictures are looked up as
    // before.
    void mapSetBesideNativeFile()
    {
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("map"))));
        QVERIFY(TestSupport::writeFile(root.filePath(QStringLiteral("world.txt")), mapSetData));
        DataTable table;
        QVERIFY(table.load(root.filePath(QStringLiteral("world.txt"))));
        QCOMPARE(table.mapSetFolder, QDir(root.path()).absolutePath());
        // map/ without a map picture is no map set
        QCOMPARE(
            ResourcePath::resolveMapPicture(QStringLiteral("map/Aland.tga"), table.mapSetFolder),
            ResourcePath::resolveLocal8Bit(QStringLiteral("map/Aland.tga")));
        QVERIFY(TestSupport::writeFile(root.filePath(QStringLiteral("map/usa.tga")), "picture"));
        QCOMPARE(
            ResourcePath::resolveMapPicture(QStringLiteral("map/Aland.tga"), table.mapSetFolder),
            QFile::encodeName(root.filePath(QStringLiteral("map/Aland.tga"))));
    }
};

PLEXIMA_TEST_MAIN(CsvReaderTest)
#include "tst_csvreader.moc"
