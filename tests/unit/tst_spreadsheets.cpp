#include "TestSupport.h"

#include "data/DataTable.h"
#include "data/DateText.h"
#include "data/NumberText.h"
#include "data/TableReader.h"
#include "data/TableReaders.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The rows as text, one entry per row, cells "S:text", "F:value" or "P:value" joined by '|';
// a missing value is "F:nan".
QStringList describeRows(const DataTable& table)
{
    QStringList described;
    for (const std::vector<DataCell>& row : TestSupport::rowsOf(table)) {
        QStringList cells;
        for (const DataCell& cell : row) {
            switch (cell.type) {
            case ColumnType::String:
                cells << QStringLiteral("S:") + cell.text;
                break;
            case ColumnType::Float:
                cells << QStringLiteral("F:") + NumberText::shortest(cell.value);
                break;
            case ColumnType::Percent:
                cells << QStringLiteral("P:") + NumberText::shortest(cell.value);
                break;
            case ColumnType::Date:
                cells << QStringLiteral("D:") +
                             DateText::text(std::isnan(cell.number) ? cell.value : cell.number);
                break;
            default:
                cells << QStringLiteral("?:") + QString::number(cell.type);
            }
        }
        described << cells.join(QLatin1Char('|'));
    }
    return described;
}

QStringList texts(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

QString sheetFile(const char* name)
{
    return QFINDTESTDATA(QStringLiteral("data/spreadsheets/") + QLatin1String(name));
}

} // namespace

// Workbooks and OpenDocument spreadsheets written by real spreadsheet writers (see
// tests/data/spreadsheets/make-spreadsheets.py), read as a CSV export of the sheet reads.
class SpreadsheetsTest : public QObject
{
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");

        // shared strings; a code format of zeros, a percentage, date-times; a blank row
        QTest::newRow("shared strings")
            << "shared.xlsx" << QString()
            << texts({"county", "fips", "population", "unemployment", "counted", "opened"})
            << texts({"S:Autauga|S:01001|F:55869|P:3.9|D:2026-12-30 14:05|D:2026-01-02",
                      "S:Baldwin, \"AL\"|S:01003|F:223234|P:4.05|D:2026-12-31|"
                      "D:1999-12-31",
                      "S:Barbour|S:01005|F:24686|P:10|D:2027-01-01 23:59:59|D:1900-03-01"})
            << "sheet \"Counties\" of 2; fips: text, codes with leading zeros";
        QTest::newRow("second sheet by name") << "shared.xlsx"
                                              << "Notes" << texts({"note", "value"})
                                              << texts({"S:first|F:1.5"}) << "sheet \"Notes\" of 2";
        // inline strings, date cells, a merged range, an empty number cell
        QTest::newRow("inline strings")
            << "inline.xlsx" << QString() << texts({"region", "town", "founded", "size"})
            << texts({"S:North|S:Alby|D:2026-12-30|F:12.5", "S:North|S:Brent|D:1970-01-01|F:nan",
                      "S:South|S:Cole|D:2000-02-29|F:800"})
            << "1 missing value";
        // repeated and blank rows, a merged range down two rows, percentages, dates
        QTest::newRow("open document")
            << "sheets.ods" << QString() << texts({"zip", "place", "share", "since", "count"})
            << texts({"S:01001|S:Agawam|P:25|D:2026-12-30|F:3",
                      "S:08123|S:Agawam|P:50|D:2026-12-30 14:05|F:4",
                      "S:02134|S:Boston|P:12.5|D:2027-01-01|F:7",
                      "S:02135|S:Brighton|P:nan|D:missing|F:nan",
                      "S:02135|S:Brighton|P:nan|D:missing|F:nan"})
            << "sheet \"Data\" of 2; zip: text, codes with leading zeros; 6 missing values";
        QTest::newRow("open document, second sheet")
            << "sheets.ods"
            << "Other" << texts({"only"}) << texts({"F:1"}) << "sheet \"Other\" of 2";
    }
    void read()
    {
        QFETCH(QString, file);
        QFETCH(QString, sheet);
        QFETCH(QStringList, names);
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        DataTable table;
        table.choices.sheet = sheet;
        QVERIFY2(table.load(sheetFile(file.toUtf8().constData())), qPrintable(table.lastMessage));
        QStringList read;
        for (const QString& name : table.getColumnNames())
            read << name;
        QCOMPARE(read, names);
        QCOMPARE(describeRows(table), rows);
        QCOMPARE(table.lastMessage, message);
        QVERIFY(table.csv);
    }

    // The line a row of a sheet starts on is its row in the sheet, blank rows counted.
    void rowLines()
    {
        DataTable table;
        QVERIFY(table.load(sheetFile("shared.xlsx")));
        QCOMPARE(table.fileLine(0), 2);
        QCOMPARE(table.fileLine(2), 5);
        QVERIFY(table.load(sheetFile("sheets.ods")));
        QCOMPARE(table.fileLine(2), 7);
    }

    // What looks like a spreadsheet, by its bytes or its name, and is none, is refused so.
    void refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("message");

        QFile zip(sheetFile("no-workbook.xlsx"));
        QVERIFY(zip.open(QIODevice::ReadOnly));
        const QByteArray archive = zip.readAll();
        QFile workbook(sheetFile("shared.xlsx"));
        QVERIFY(workbook.open(QIODevice::ReadOnly));
        const QByteArray shared = workbook.readAll();

        QTest::newRow("zip without a workbook")
            << "data.xlsx" << archive << QString()
            << "error - not a spreadsheet: data.xlsx is a zip archive that holds neither a "
               "workbook (.xlsx) nor an OpenDocument spreadsheet (.ods)";
        QTest::newRow("zip named otherwise") << "data.csv" << archive << QString()
                                             << "error - not a spreadsheet: data.csv is a zip "
                                                "archive that holds neither a workbook (.xlsx) "
                                                "nor an OpenDocument spreadsheet (.ods)";
        QTest::newRow("text named .xlsx")
            << "data.xlsx" << QByteArray("a,b\n1,2\n") << QString()
            << "error - not a spreadsheet: data.xlsx is named as one but is no zip archive; "
               "save it as .xlsx or .ods, or export a CSV file";
        QTest::newRow("text named .ods")
            << "data.ods" << QByteArray("a,b\n1,2\n") << QString()
            << "error - not a spreadsheet: data.ods is named as one but is no zip archive; "
               "save it as .xlsx or .ods, or export a CSV file";
        QTest::newRow("binary workbook")
            << "old.xls" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12) << QString()
            << "error - not a spreadsheet that can be read: old.xls is an older binary document "
               "(.xls, .doc); save it as .xlsx or .ods, or export a CSV file";
        QTest::newRow("cut short") << "cut.xlsx" << shared.left(shared.size() / 2) << QString()
                                   << "error - not a spreadsheet: cut.xlsx is a zip archive "
                                      "that holds neither a workbook (.xlsx) nor an OpenDocument "
                                      "spreadsheet (.ods)";
        QTest::newRow("no such sheet") << "shared.xlsx" << shared << "Summary"
                                       << "error - shared.xlsx: no sheet named \"Summary\"; its "
                                          "sheets: \"Counties\", \"Notes\"";
    }
    void refused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, sheet);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        QVERIFY(TestSupport::writeFile(path, bytes));
        DataTable table;
        QVERIFY(table.load(sheetFile("inline.xlsx")));
        table.choices.sheet = sheet;
        QVERIFY(!table.load(path));
        QCOMPARE(table.lastMessage, message);
        // the table loaded before stays
        QCOMPARE(table.getRowCount(), 3);
    }

    // The formats are chosen by their bytes, whatever the file is named.
    void chosenByContent_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reader");
        QTest::newRow("workbook") << "shared.xlsx"
                                  << "Workbooks";
        QTest::newRow("open document") << "sheets.ods"
                                       << "OpenDocument spreadsheets";
    }
    void chosenByContent()
    {
        QFETCH(QString, file);
        QFETCH(QString, reader);
        QFile in(sheetFile(file.toUtf8().constData()));
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        for (const char* name : {"/d/sheet.xlsx", "/d/sheet.ods", "/d/sheet.txt", "/d/sheet"}) {
            const TableReaders::Choice choice =
                TableReaders::choose(QString::fromLatin1(name), bytes);
            QVERIFY(choice.reader);
            QCOMPARE(choice.reader->title(), reader);
        }
    }
};

PLEXIMA_TEST_MAIN(SpreadsheetsTest)
#include "tst_spreadsheets.moc"
