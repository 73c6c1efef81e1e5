#include "TestSupport.h"

#include "data/DataTable.h"
#include "data/MapSetJoin.h"
#include "data/NearestNames.h"
#include "planes/MapLayout.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Regions named by codes, by names with a comma, and by plain names.
const QByteArray regionData = "region;short;x;y\n"
                              "string;string;float;float\n"
                              "01001;AU;0.25;0.5\n"
                              "02013;AL;0.5;0.75\n"
                              "Korea, Republic of;KR;0.75;0.25\n"
                              "Aland;AX;0.1;0.9\n";

} // namespace

// Joining a CSV file to a map set: which keys meet which regions, what the joined rows hold,
// and what the user is told when no join is made.
class MapSetJoinTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir root;
    QString mapSet;

    // Loads `csv` from a folder of its own (or from the map set's folder), joined to the map
    // set named by `choice`.
    bool load(DataTable& table, const QByteArray& csv, const QString& choice, bool beside = false)
    {
        const QString folder = beside ? mapSet : root.filePath(QStringLiteral("mine"));
        const QString path = folder + QStringLiteral("/figures.csv");
        table.mapSetChoice = choice;
        return writeFile(path, csv) && table.load(path);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        mapSet = root.filePath(QStringLiteral("regions"));
        QVERIFY(QDir().mkpath(mapSet + QStringLiteral("/map")));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("mine"))));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("empty"))));
        QVERIFY(writeFile(mapSet + QStringLiteral("/regions.txt"), regionData));
        QVERIFY(writeFile(mapSet + QStringLiteral("/map/usa.tga"), "picture"));
    }

    // Keys are joined as the file writes them, whatever type their column was given; case and
    // surrounding spaces do not matter, and a matched row takes the map set's spelling.
    void joinsKeysAsWritten_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<bool>>("placed");
        QTest::addColumn<float>("firstX");
        QTest::newRow("codes read as numbers")
            << QByteArray("fips,rate\n01001,5.1\n02013,7.5\n09999,3\n")
            << QStringList{QStringLiteral("01001"), QStringLiteral("02013"),
                           QStringLiteral("09999")}
            << QList<bool>{true, true, false} << 0.25f;
        QTest::newRow("quoted names with commas, other case and spaces")
            << QByteArray("name,rate\n\"korea, republic of\",2\n\" ALAND \",3\nAtlantis,4\n")
            << QStringList{QStringLiteral("Korea, Republic of"), QStringLiteral("Aland"),
                           QStringLiteral("Atlantis")}
            << QList<bool>{true, true, false} << 0.75f;
    }

    void joinsKeysAsWritten()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, names);
        QFETCH(QList<bool>, placed);
        QFETCH(float, firstX);
        DataTable table;
        QVERIFY(load(table, csv, mapSet));
        QVERIFY2(table.joined, qPrintable(table.lastMessage));
        QVERIFY(table.joinRefusal.isEmpty());
        QCOMPARE(table.getColumnTypes()[0], int(ColumnType::String));
        QCOMPARE(table.getColumnNames()[2], QStringLiteral("x"));
        QCOMPARE(table.getRowCount(), int(names.size()));
        for (int r = 0; r < table.getRowCount(); ++r) {
            QCOMPARE(table.getCell(r, 0).text, names[r]);
            // A row the map set lacks has no place at all, not one in the map's corner.
            const Point3 anchor = MapLayout::anchor(table, 2, 3, r);
            QCOMPARE(MapLayout::hasAnchor(anchor), placed[r]);
            // its own figures follow the map set's columns
            QVERIFY(table.getValue(r, 4) > 0.0f);
        }
        QCOMPARE(MapLayout::anchor(table, 2, 3, 0).x, firstX);
        // the rows not on the map are named, quoted
        QVERIFY2(table.lastMessage.contains(QStringLiteral("1 name not in the map set "
                                                           "regions.txt: \"")),
                 qPrintable(table.lastMessage));
    }

    // Each reason a CSV file is left without anchors is one line in the status and on standard
    // output; the table itself loads.
    void saysWhyNotJoined_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("beside");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("reason");
        const QByteArray codes = "fips,rate\n1001,5\n1003,6\n\"Oz, Land of\",7\n";
        QTest::newRow("named folder missing") << QStringLiteral("nowhere") << false << codes
                                              << QStringList{QStringLiteral("does not exist")};
        QTest::newRow("named folder is no map set")
            << QStringLiteral("empty") << false << codes
            << QStringList{QStringLiteral("is no map set"), QStringLiteral("short, x and y")};
        QTest::newRow("no name matches a named map set")
            << QStringLiteral("regions") << false << codes
            << QStringList{QStringLiteral("no name matches (3 rows, 4 regions)"),
                           QStringLiteral("names in the file: \"1001\", \"1003\", "
                                          "\"Oz, Land of\""),
                           QStringLiteral("in the map set: \"01001\", \"02013\", "
                                          "\"Korea, Republic of\", \"Aland\"")};
        QTest::newRow("no name matches the map set beside")
            << QString() << true << codes << QStringList{QStringLiteral("no name matches")};
        QTest::newRow("too few match the map set beside")
            << QString() << true << QByteArray("name,rate\nAland,1\nB,2\nC,3\nD,4\nE,5\nF,6\nG,7\n")
            << QStringList{QStringLiteral("only 1 of 7 names match"),
                           QStringLiteral("\"B\", \"C\", \"D\", \"E\", \"F\", \u2026 (6 in all)")};
    }

    void saysWhyNotJoined()
    {
        QFETCH(QString, choice);
        QFETCH(bool, beside);
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, reason);
        DataTable table;
        QVERIFY(load(table, csv, choice.isEmpty() ? QString() : root.filePath(choice), beside));
        QVERIFY(!table.joined);
        QCOMPARE(table.getColumnNames()[1], QStringLiteral("rate"));
        QCOMPARE(table.joinRefusal.count(QLatin1Char('\n')), 0);
        for (const QString& part : reason) {
            QVERIFY2(table.joinRefusal.contains(part), qPrintable(table.joinRefusal));
            QVERIFY2(table.lastMessage.contains(part), qPrintable(table.lastMessage));
        }
    }

    // A map set named by the user is the one joined, even where the folder of the file holds
    // another that knows more names; with none named and none beside nothing is said.
    void namedMapSetComesFirst()
    {
        const QString other = root.filePath(QStringLiteral("mine/other.txt"));
        QVERIFY(writeFile(other, "land;short;x;y\nstring;string;float;float\n"
                                 "Aland;A;0.5;0.5\nB;B;0.5;0.5\n"));
        const QByteArray csv = "name,rate\nAland,1\nB,2\n";
        DataTable table;
        QVERIFY(load(table, csv, mapSet));
        QVERIFY(table.joined);
        QCOMPARE(table.mapSetFolder, QDir(mapSet).absolutePath());
        QVERIFY(!MapLayout::hasAnchor(MapLayout::anchor(table, 2, 3, 1)));
        QVERIFY(QFile::remove(other));

        DataTable alone;
        QVERIFY(load(alone, csv, QString()));
        QVERIFY(!alone.joined);
        QVERIFY(alone.joinRefusal.isEmpty());
        QVERIFY(alone.lastMessage.isEmpty());
    }

    // A map set with a second key joins a table of codes as one of names; names it lacks are
    // listed with the regions they most likely meant.
    void joinsBySecondKeyAndSuggests_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("said");
        QTest::newRow("by the key, codes with zeros")
            << QByteArray("iso,rate\n032,1\n840,2\n999,3\n")
            << QStringList{QStringLiteral("Argentina"), QStringLiteral("United States of America"),
                           QStringLiteral("999")}
            << QStringLiteral("1 name not in the map set countries.txt: \"999\"");
        QTest::newRow("by name, misspelt and shortened")
            << QByteArray("country,rate\nArgentina,1\nGuatamala,2\nUnited States,3\nKorea,4\n"
                          "Atlantis,5\n")
            << QStringList{QStringLiteral("Argentina"), QStringLiteral("Guatamala"),
                           QStringLiteral("United States"), QStringLiteral("Korea"),
                           QStringLiteral("Atlantis")}
            << QStringLiteral("4 names not in the map set countries.txt: \"Guatamala\" (did you "
                              "mean \"Guatemala\"?), \"United States\" (did you mean \"United "
                              "States of America\"?), \"Korea\" (did you mean \"Dem. Rep. "
                              "Korea\", \"Korea, Republic of\"?), \"Atlantis\"");
    }

    void joinsBySecondKeyAndSuggests()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, names);
        QFETCH(QString, said);
        const QString countries = root.filePath(QStringLiteral("countries"));
        QVERIFY(QDir().mkpath(countries + QStringLiteral("/map")));
        QVERIFY(writeFile(countries + QStringLiteral("/countries.txt"),
                          "name;short;x;y;key\nstring;string;float;float;string\n"
                          "Argentina;AR;0.3;0.2;032\nGuatemala;GT;0.2;0.6;320\n"
                          "United States of America;US;0.2;0.7;840\n"
                          "Korea, Republic of;KR;0.8;0.6;410\nDem. Rep. Korea;KP;0.8;0.65;408\n"));
        DataTable table;
        QVERIFY(load(table, csv, countries));
        QVERIFY2(table.joined, qPrintable(table.lastMessage));
        QCOMPARE(table.getRowCount(), int(names.size()));
        for (int r = 0; r < table.getRowCount(); ++r)
            QCOMPARE(table.getCell(r, 0).text, names[r]);
        QVERIFY2(table.lastMessage.contains(said), qPrintable(table.lastMessage));
    }

    // What "did you mean" offers: case, accents and punctuation do not count, a name within
    // another is near, one letter off is near, a different name is not.
    void nearestNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("accents and punctuation")
            << QStringLiteral("cote divoire") << QStringList{QStringLiteral("Côte d'Ivoire")};
        QTest::newRow("one letter off")
            << QStringLiteral("GUATAMALA") << QStringList{QStringLiteral("Guatemala")};
        QTest::newRow("words within") << QStringLiteral("United States")
                                      << QStringList{QStringLiteral("United States of America")};
        QTest::newRow("nothing near") << QStringLiteral("Atlantis") << QStringList{};
        QTest::newRow("short and different") << QStringLiteral("Chile") << QStringList{};
        QTest::newRow("empty") << QString() << QStringList{};
    }

    void nearestNames()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, offered);
        const QStringList regions{QStringLiteral("Côte d'Ivoire"), QStringLiteral("Guatemala"),
                                  QStringLiteral("United States of America"),
                                  QStringLiteral("United Kingdom"), QStringLiteral("Chad")};
        QCOMPARE(NearestNames::nearest(name, regions), offered);
    }

    void nameListQuotesAndCounts()
    {
        QCOMPARE(MapSetJoin::nameList({}), QString());
        QCOMPARE(MapSetJoin::nameList({QStringLiteral("a, b"), QStringLiteral("c")}),
                 QStringLiteral("\"a, b\", \"c\""));
        QCOMPARE(MapSetJoin::nameList(
                     {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c\n")}, 2),
                 QStringLiteral("\"a\", \"b\", \u2026 (3 in all)"));
    }
};

PLEXIMA_TEST_MAIN(MapSetJoinTest)
#include "tst_mapsetjoin.moc"
