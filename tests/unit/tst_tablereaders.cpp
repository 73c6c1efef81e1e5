#include "TestSupport.h"

#include "data/TableReader.h"
#include "data/TableReaders.h"

#include <QtTest>

// Which reader takes a file, by its name and its bytes, and the open dialog's list of formats.
class TableReadersTest : public QObject
{
    Q_OBJECT

private slots:
    void choose_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reader");

        const QByteArray typed = "state;pop\nstring;float\nOhio;11\n";
        const QByteArray commas = "state,pop\nOhio,11\nIowa,3\n";
        QTest::newRow("data file") << "/d/states.txt" << typed << "Text data files";
        QTest::newRow("csv by name") << "/d/states.csv" << commas << "CSV files";
        QTest::newRow("tsv by name")
            << "/d/states.tsv" << QByteArray("a\tb\n1\t2\n") << "CSV files";
        QTest::newRow("name in capitals") << "/d/STATES.CSV" << commas << "CSV files";
        // the name wins over a sniff: a .csv file whose line 2 holds type words stays CSV
        QTest::newRow("typed csv") << "/d/states.csv" << typed << "CSV files";
        QTest::newRow("csv export named .txt") << "/d/export.txt" << commas << "CSV files";
        QTest::newRow("no ending, commas") << "/d/export" << commas << "CSV files";
        QTest::newRow("no ending, typed") << "/d/states" << typed << "Text data files";
        // what no format takes falls to the data file, which refuses it later as no data file
        QTest::newRow("empty") << "/d/empty.txt" << QByteArray() << "Text data files";
        QTest::newRow("picture") << "/d/map.tga" << QByteArray("\0\0\2\0", 4) << "Text data files";
        QTest::newRow("only an ending") << "/d/.csv" << commas << "CSV files";
        QTest::newRow("csv in the folder name")
            << "/d.csv/states.txt" << typed << "Text data files";
    }
    void choose()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reader);
        const TableReaders::Choice choice = TableReaders::choose(path, bytes);
        QVERIFY2(choice.reader, qPrintable(choice.refusal));
        QCOMPARE(choice.reader->title(), reader);
        QVERIFY(choice.refusal.isEmpty());
    }

    // Every format is in the dialog, under its own title and in the list of all.
    void dialogFilters()
    {
        const QStringList filters = TableReaders::dialogFilters(QStringLiteral("Tables"));
        QCOMPARE(filters.size(), static_cast<qsizetype>(TableReaders::all().size()) + 1);
        QCOMPARE(
            filters.value(0),
            QStringLiteral("Tables (%1)").arg(TableReaders::patterns().join(QLatin1Char(' '))));
        QVERIFY(filters.contains(QStringLiteral("Text data files (*.txt)")));
        QVERIFY(filters.contains(QStringLiteral("CSV files (*.csv *.tsv)")));
        for (const TableReader* reader : TableReaders::all()) {
            for (const QString& pattern : reader->patterns()) {
                QVERIFY(pattern.startsWith(QLatin1String("*.")));
                QVERIFY(filters.front().contains(pattern));
                // a file named by the pattern is that reader's, unless its name says nothing
                const QString named = QStringLiteral("/d/file") + pattern.mid(1);
                if (reader != TableReaders::all().front())
                    QCOMPARE(TableReaders::choose(named, QByteArray("x")).reader, reader);
            }
        }
    }
};

PLEXIMA_TEST_MAIN(TableReadersTest)
#include "tst_tablereaders.moc"
