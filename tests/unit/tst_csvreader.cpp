#include "TestSupport.h"

#include "data/CsvReader.h"
#include "data/DataTable.h"
#include "planes/ResourcePath.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>

namespace {

// A row as text: string cells as they are, numbers in the shortest form.
QString rowText(const DataTable& table, int row)
{
    QStringList cells;
    const std::vector<int> types = table.getColumnTypes();
    // The loop runs over the column types and not over the cells of the row, so a cell the row
    // lacks would still show up in the text.
    for (size_t c = 0; c < types.size(); ++c) {
        const DataCell cell = table.getCell(row, int(c));
        // QString::number keeps six significant digits, so 2000001 becomes "2e+06" and 12345 stays
        // "12345". NaN becomes "nan", which is how the expected rows write a missing number.
        cells << (cell.type == ColumnType::String ? cell.text : QString::number(cell.value));
    }
    // The text carries no cell types: a text "1" and a number 1 look alike here, so callers
    // compare the column types as well.
    return cells.join(QLatin1Char('|'));
}

// Text as UTF-16, little- or big-endian, with or without a byte order mark.
QByteArray utf16(const QString& text, bool mark, bool bigEndian)
{
    QByteArray out;
    // A big-endian mark is FE FF and a little-endian one FF FE. Neither holds a zero byte, so
    // appending them as C strings is complete.
    if (mark)
        out += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const QChar c : text) {
        // Each UTF-16 unit gives two bytes. For "A" (0x0041) high is 00 and low is 41, written as
        // 00 41 in big-endian order and as 41 00 in little-endian order. Appending single chars
        // keeps the zero bytes.
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

// A map set table in the data file format: names, type words, then records. The join tests expect
// short, x and y from it but not area, so area shows that other columns are not carried over.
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
        // The message column is the whole of lastMessage after the load, so an empty string means
        // that the reader had nothing to report.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");

        // A doubled quote inside a quoted cell stands for one quote, and the comma in "Smith, J"
        // does not split the cell.
        QTest::newRow("quotes and separators in quotes")
            << QByteArray("name,motto\n\"Smith, J\",\"He said \"\"hi\"\"\"\n")
            << QStringList{QStringLiteral("name"), QStringLiteral("motto")} << QList<int>{1, 1}
            << QStringList{QStringLiteral("Smith, J|He said \"hi\"")} << QString();
        // A quoted cell keeps its line breaks exactly as written: the CRLF in the second record
        // must not turn into a bare line feed.
        QTest::newRow("line breaks in quotes")
            << QByteArray("a,b\n\"two\nlines\",1\n\"three\r\nmore\",2\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QList<int>{1, 2}
            << QStringList{QStringLiteral("two\nlines|1"), QStringLiteral("three\r\nmore|2")}
            << QString();
        // The header has two semicolons and no comma, so the semicolon separates and "x,y" stays
        // one cell.
        QTest::newRow("semicolons, a comma in a field")
            << QByteArray("a;b;c\nx,y;1.5;2\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
            << QList<int>{1, 2, 2} << QStringList{QStringLiteral("x,y|1.5|2")} << QString();
        // Spaces around a cell are dropped and those within it stay. The first cell of the last
        // record is a single space, so it becomes an empty text and the row reads "|3".
        QTest::newRow("tabs, inner spaces kept")
            << QByteArray("a\tb\nx y\t2\n \t3\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QList<int>{1, 2}
            << QStringList{QStringLiteral("x y|2"), QStringLiteral("|3")} << QString();
        // The only semicolons here are inside quotes. Counting them would make the semicolon as
        // frequent as the comma in both lines and leave the choice of separator open.
        QTest::newRow("quoted separators do not decide")
            << QByteArray("\"a;b\",c\n\"x;y\",1\n")
            << QStringList{QStringLiteral("a;b"), QStringLiteral("c")} << QList<int>{1, 2}
            << QStringList{QStringLiteral("x;y|1")} << QString();
        // The mark must not become part of the first name, nor the carriage return part of the
        // last cell. Otherwise the name would differ from "name", or "1" would no longer be a
        // plain number.
        QTest::newRow("byte order mark, CRLF")
            << QByteArray("\xEF\xBB\xBFname,v\r\nA,1\r\nB,2\r\n")
            << QStringList{QStringLiteral("name"), QStringLiteral("v")} << QList<int>{1, 2}
            << QStringList{QStringLiteral("A|1"), QStringLiteral("B|2")} << QString();
        // Empty cells of a number column are missing values; of a text column, empty texts.
        QTest::newRow("empty cells")
            << QByteArray("a,b,c,d\nx,,3,\n,2,,\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d")}
            << QList<int>{1, 2, 2, 1}
            << QStringList{QStringLiteral("x|nan|3|"), QStringLiteral("|2|nan|")}
            << QStringLiteral("2 missing values");
        // Rows are named by the line they start on.
        QTest::newRow("ragged rows")
            << QByteArray("a,b,c\nx,1,2\ny,3\nz,4,5,6\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
            << QList<int>{1, 2, 2}
            << QStringList{QStringLiteral("x|1|2"), QStringLiteral("y|3|nan"),
                           QStringLiteral("z|4|5")}
            << QStringLiteral("1 missing value\nwarning - line 4 has more fields than the header; "
                              "the extra fields are left out\nwarning - line 3 has fewer fields "
                              "than the header; the missing ones are empty");
        QTest::newRow("ragged row after a line break in quotes")
            << QByteArray("a,b\n\"two\nlines\",1\ny\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QList<int>{1, 2}
            << QStringList{QStringLiteral("two\nlines|1"), QStringLiteral("y|nan")}
            << QStringLiteral("1 missing value\nwarning - line 4 has fewer fields than the "
                              "header; the missing ones are empty");
        // Markers count in either case, with spaces around them and as quoted empty cells. Row B
        // has one missing value and rows C to F have two each, which makes the nine in the
        // message.
        QTest::newRow("missing markers")
            << QByteArray("name,ozone,wind\nA,41,7.4\nB,NA,8\nC,N/A,-\nD,NaN,null\nE, na ,\n"
                          "F,\"\",NULL\n")
            << QStringList{QStringLiteral("name"), QStringLiteral("ozone"), QStringLiteral("wind")}
            << QList<int>{1, 2, 2}
            << QStringList{QStringLiteral("A|41|7.4"),  QStringLiteral("B|nan|8"),
                           QStringLiteral("C|nan|nan"), QStringLiteral("D|nan|nan"),
                           QStringLiteral("E|nan|nan"), QStringLiteral("F|nan|nan")}
            << QStringLiteral("9 missing values");
        // Markers in a text column stay as written; a column with nothing but markers is text.
        QTest::newRow("markers in text columns")
            << QByteArray("name,note,none\nA,NA,NA\nB,fine,\n")
            << QStringList{QStringLiteral("name"), QStringLiteral("note"), QStringLiteral("none")}
            << QList<int>{1, 1, 1}
            << QStringList{QStringLiteral("A|NA|NA"), QStringLiteral("B|fine|")} << QString();
        // A column read as numbers until a word comes is read again as text, whole.
        QTest::newRow("a word after numbers")
            << QByteArray("code,v\n1,2\n002,3\nx7,4\n")
            << QStringList{QStringLiteral("code"), QStringLiteral("v")} << QList<int>{1, 2}
            << QStringList{QStringLiteral("1|2"), QStringLiteral("002|3"), QStringLiteral("x7|4")}
            << QString();
        // R's write.csv2: semicolons, decimal commas.
        QTest::newRow("semicolons, decimal commas")
            << QByteArray("name;v;w\nA;12,5;1\nB;3;2,0\n")
            << QStringList{QStringLiteral("name"), QStringLiteral("v"), QStringLiteral("w")}
            << QList<int>{1, 2, 2}
            << QStringList{QStringLiteral("A|12.5|1"), QStringLiteral("B|3|2")}
            << QStringLiteral("decimal commas in \"v\", \"w\"");
        // "12,5" and "-0,25" have one and two digits after the comma. A thousands group needs
        // three, so the comma can only be a decimal one, and the plain 3 fits either way.
        QTest::newRow("decimal commas in quotes")
            << QByteArray("name,v\nA,\"12,5\"\nB,\"-0,25\"\nC,3\n")
            << QStringList{QStringLiteral("name"), QStringLiteral("v")} << QList<int>{1, 2}
            << QStringList{QStringLiteral("A|12.5"), QStringLiteral("B|-0.25"),
                           QStringLiteral("C|3")}
            << QStringLiteral("decimal commas in \"v\"");
        // "1,234.5" has a point after the comma, which makes the comma a thousands separator for
        // the whole column. That settles "12,345", which alone could be read both ways. The last
        // value is 2000001, shortened to "2e+06" by rowText.
        QTest::newRow("thousands commas, decimal point")
            << QByteArray("name,pop\nA,\"1,234.5\"\nB,\"12,345\"\nC,7\nD,\"2,000,001\"\n")
            << QStringList{QStringLiteral("name"), QStringLiteral("pop")} << QList<int>{1, 2}
            << QStringList{QStringLiteral("A|1234.5"), QStringLiteral("B|12345"),
                           QStringLiteral("C|7"), QStringLiteral("D|2e+06")}
            << QStringLiteral("thousands separators in \"pop\"");
        // "1.234,5" settles both signs for the column: the point groups thousands and the comma is
        // decimal. So "1.000" in the last row is 1000 and not 1, and the message reports both
        // findings.
        QTest::newRow("thousands points, decimal comma")
            << QByteArray("name;pop\nA;1.234,5\nB;2,25\nC;1.000\n")
            << QStringList{QStringLiteral("name"), QStringLiteral("pop")} << QList<int>{1, 2}
            << QStringList{QStringLiteral("A|1234.5"), QStringLiteral("B|2.25"),
                           QStringLiteral("C|1000")}
            << QStringLiteral("decimal commas in \"pop\"; thousands separators in \"pop\"");
        // A point alone is a decimal point, in a semicolon file too; read again when the column's
        // first such number was taken the other way.
        QTest::newRow("semicolons, decimal points")
            << QByteArray("name;v;w\nA;1.234;1.234\nB;5;2.5\n")
            << QStringList{QStringLiteral("name"), QStringLiteral("v"), QStringLiteral("w")}
            << QList<int>{1, 2, 2}
            << QStringList{QStringLiteral("A|1.234|1.234"), QStringLiteral("B|5|2.5")} << QString();
        // "1,234" is 1.234 or 1234: a column that never says which stays text.
        QTest::newRow("ambiguous commas are text")
            << QByteArray("name,v,w\nA,\"1,234\",\"1,5\"\nB,\"5,678\",\"1,234.5\"\n")
            << QStringList{QStringLiteral("name"), QStringLiteral("v"), QStringLiteral("w")}
            << QList<int>{1, 1, 1}
            << QStringList{QStringLiteral("A|1,234|1,5"), QStringLiteral("B|5,678|1,234.5")}
            << QStringLiteral("\"v\" read as text: 1,234 may mean a decimal comma or a thousands "
                              "separator");
        // The byte F4 followed by "t" is not valid UTF-8, which brings in the other encoding. The
        // byte 80 is the euro sign in Windows-1252 but a control character in Latin-1, so the
        // second row tells these two apart.
        QTest::newRow("Windows-1252")
            << QByteArray("country,v\nC\xF4te d'Ivoire,1\n\x80 zone,2\n")
            << QStringList{QStringLiteral("country"), QStringLiteral("v")} << QList<int>{1, 2}
            << QStringList{QString::fromUtf8("C\xC3\xB4te d'Ivoire|1"),
                           QString::fromUtf8("\xE2\x82\xAC zone|2")}
            << QStringLiteral("text read as Windows-1252, not being UTF-8");
        // The little-endian case with a mark. The mark must not end up in the first column name,
        // and the message tells the user which encoding was taken.
        QTest::newRow("UTF-16 with a byte order mark")
            << utf16(QStringLiteral("state,population\nAlabama,1\n"), true, false)
            << QStringList{QStringLiteral("state"), QStringLiteral("population")}
            << QList<int>{1, 2} << QStringList{QStringLiteral("Alabama|1")}
            << QStringLiteral("text read as UTF-16");
        // A tab as separator and a letter outside ASCII go through the same decoding: the "ô" is
        // the unit 00F4, and swapped bytes would give another character.
        QTest::newRow("UTF-16, big-endian")
            << utf16(QString::fromUtf8("state\tpopulation\nC\xC3\xB4te\t1\n"), true, true)
            << QStringList{QStringLiteral("state"), QStringLiteral("population")}
            << QList<int>{1, 2} << QStringList{QString::fromUtf8("C\xC3\xB4te|1")}
            << QStringLiteral("text read as UTF-16");
        // Without a mark only the bytes can tell. ASCII text in UTF-16 has a zero in every second
        // byte, which plain text files do not have.
        QTest::newRow("UTF-16 without a byte order mark")
            << utf16(QStringLiteral("state,population\nAlabama,1\n"), false, false)
            << QStringList{QStringLiteral("state"), QStringLiteral("population")}
            << QList<int>{1, 2} << QStringList{QStringLiteral("Alabama|1")}
            << QStringLiteral("text read as UTF-16");
        // R's write.csv of a table without text: the row names are quoted numbers.
        QTest::newRow("no text column")
            << QByteArray("\"\",\"Ozone\",\"Temp\"\n\"1\",41,67\n\"2\",NA,72\n")
            << QStringList{QString(), QStringLiteral("Ozone"), QStringLiteral("Temp")}
            << QList<int>{2, 2, 2}
            << QStringList{QStringLiteral("1|41|67"), QStringLiteral("2|nan|72")}
            << QStringLiteral("1 missing value");
        // A number may have an exponent, a sign, spaces around it or no digit before the point: "
        // 7 " is 7 and "+.25" is 0.25.
        QTest::newRow("numbers") << QByteArray("a,v\nx,1e3\ny,-0.5\nz, 7 \nw,+.25\n")
                                 << QStringList{QStringLiteral("a"), QStringLiteral("v")}
                                 << QList<int>{1, 2}
                                 << QStringList{QStringLiteral("x|1000"), QStringLiteral("y|-0.5"),
                                                QStringLiteral("z|7"), QStringLiteral("w|0.25")}
                                 << QString();
        // A cell must be a number as a whole, unlike in a data file, where "12abc" is read as 12.
        // A space does not group thousands either, so "1 000" is text. One such cell makes its
        // whole column text, here including 3 and 4.
        QTest::newRow("almost numbers are text")
            << QByteArray("a;v;w\nx;12abc;1 000\ny;3;4\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("v"), QStringLiteral("w")}
            << QList<int>{1, 1, 1}
            << QStringList{QStringLiteral("x|12abc|1 000"), QStringLiteral("y|3|4")} << QString();
        // A column is a percentage only when all its values carry the sign; one plain 2 makes
        // "mixed" a number column. The value is the number before the sign, so "40%" is 40 and not
        // 0.4.
        QTest::newRow("percent values")
            << QByteArray("a,share,mixed\nx,40%,1%\ny,60.5%,2\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("share"), QStringLiteral("mixed")}
            << QList<int>{1, 3, 2}
            << QStringList{QStringLiteral("x|40|1"), QStringLiteral("y|60.5|2")} << QString();
        // A percent sign in the header is enough to make plain numbers percentages. The column
        // name keeps the sign, and an empty cell is missing as in a number column.
        QTest::newRow("percent header")
            << QByteArray("a,share %\nx,40\ny,\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("share %")} << QList<int>{1, 3}
            << QStringList{QStringLiteral("x|40"), QStringLiteral("y|nan")}
            << QStringLiteral("1 missing value");
        // With no records nothing shows that a column holds numbers, so both columns are text, and
        // the load still succeeds.
        QTest::newRow("header only")
            << QByteArray("a,b\n") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
            << QList<int>{1, 1} << QStringList{} << QString();
    }

    // Loads one case from a real file and compares everything the table shows of it. The file is
    // named .csv, so these cases test the reading alone and not the detection by content.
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
            // A CSV row is filled up or cut to the length of the header: "y,3" under three names
            // still has three cells. Rows of a data file may stay shorter.
            QCOMPARE(size_t(table.getRowLength(r)), size_t(names.size()));
            read << rowText(table, r);
        }
        QCOMPARE(read, rows);
        // The comparison is exact, so the order of the lines in a message and the singular or
        // plural of its counts are part of what is tested.
        QCOMPARE(table.lastMessage, message);
        // a number cell without a value is missing, and no other cell is
        for (int r = 0; r < table.getRowCount(); ++r)
            for (int c = 0; c < int(types.size()); ++c)
                QCOMPARE(table.isMissing(r, c), table.getType(r, c) != ColumnType::String &&
                                                    std::isnan(table.getValue(r, c)));
    }

    // Files named otherwise are CSV when their content says so: no type word on line 2, a comma
    // or a tab splitting the first lines alike.
    void detectsByContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("csv");
        QTest::addColumn<QList<int>>("types");

        QTest::newRow("tab .tsv") << QStringLiteral("t.tsv") << QByteArray("a\tb\nx\t1\n") << true
                                  << QList<int>{1, 2};
        QTest::newRow("tab .txt") << QStringLiteral("t.txt") << QByteArray("a\tb\nx\t1\n") << true
                                  << QList<int>{1, 2};
        // The separator is found although the names are quoted, and the quotes do not stay in the
        // cells.
        QTest::newRow("comma .txt")
            << QStringLiteral("t.txt") << QByteArray("\"a\",\"b\",\"c\"\n\"x\",1,2.5\n") << true
            << QList<int>{1, 2, 2};
        QTest::newRow("comma, no ending")
            << QStringLiteral("t") << QByteArray("a,b\nx,1\ny,2\n") << true << QList<int>{1, 2};
        QTest::newRow("data file")
            << QStringLiteral("t.txt") << QByteArray("a,b;c\nstring;float\nx,y;1\n") << false
            << QList<int>{1, 2};
        QTest::newRow("semicolons without types")
            << QStringLiteral("t.txt") << QByteArray("a;b\nx;1\n") << false << QList<int>{};
        // A single column has neither a comma nor a tab to judge by, so the file is taken for a
        // data file.
        QTest::newRow("one column")
            << QStringLiteral("t.txt") << QByteArray("a\nx\n") << false << QList<int>{};
    }

    // Only the file name and the contents decide here: the test loads the file with no further
    // setting and then reads the csv flag, which tells the format that was chosen.
    void detectsByContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, csv);
        QFETCH(QList<int>, types);

        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        QVERIFY(TestSupport::writeFile(path, bytes));
        DataTable table;
        // The output is captured because loading a data file prints its warnings, and some cases
        // cause them on purpose. A QVERIFY that fails inside the lambda returns from the lambda
        // only: the test is marked as failed, but the lines after it still run.
        TestSupport::captureStdout([&] { QVERIFY(table.load(path)); });
        QCOMPARE(table.csv, csv);
        const std::vector<int> readTypes = table.getColumnTypes();
        QCOMPARE(QList<int>(readTypes.begin(), readTypes.end()), types);
    }

    // Rows are told by the line of the file they start on: after a header of one line in a CSV
    // file, after names and types in a data file; blank lines and line breaks in quotes move the
    // rows after them.
    void fileLines_data()
    {
        // The lines are given one per row, so the list also tells how many rows the file must
        // have.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("lines");

        QTest::newRow("csv") << QStringLiteral("t.csv") << QByteArray("a,b\nx,1\ny,2\n")
                             << QList<int>{2, 3};
        // A carriage return with its line feed is one line end; counting both would give 3 and 5
        // instead of 2 and 3.
        QTest::newRow("csv, CRLF")
            << QStringLiteral("t.csv") << QByteArray("a,b\r\nx,1\r\ny,2\r\n") << QList<int>{2, 3};
        QTest::newRow("csv, blank lines")
            << QStringLiteral("t.csv") << QByteArray("\na,b\nx,1\n\r\n\ny,2\n") << QList<int>{3, 6};
        QTest::newRow("csv, line breaks in quotes")
            << QStringLiteral("t.csv") << QByteArray("\"a\nb\",c\n\"x\r\ny\",1\nz,2\n")
            << QList<int>{3, 5};
        QTest::newRow("data file")
            << QStringLiteral("t.txt") << QByteArray("a;b\nstring;float\nx;1\n\ny;2\n")
            << QList<int>{3, 4, 5};
    }

    // Reads the file and asks fileLine for each row in turn. A wrong count early in the file would
    // shift all rows after it, so the whole list is compared.
    void fileLines()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, lines);

        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        QVERIFY(TestSupport::writeFile(path, bytes));
        DataTable table;
        TestSupport::captureStdout([&] { QVERIFY(table.load(path)); });
        QList<int> read;
        for (int r = 0; r < table.getRowCount(); ++r)
            read << table.fileLine(r);
        QCOMPARE(read, lines);
    }

    // The reader says how far it got while it reads, and stops when told to: the table then
    // keeps what it had.
    void reportsProgressAndStops_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // The file must be big enough for several progress reports: the test asks for more than
        // three and cancels at the third. The files come to roughly 1.6 to 3.2 million bytes.
        const int rows = 400000;
        // the first column turns text in its last row and is read again
        QByteArray csv = "a,b,c\n";
        QByteArray wide = "a,b\n";
        QByteArray data = "a;b\nstring;float\n";
        // The three texts are built together so that all have the same number of records, apart
        // from the one line added to csv below.
        for (int r = 0; r < rows; ++r) {
            csv += "1,x,2\n";
            wide += "x,1\n";
            data += "x;1\n";
        }
        // The "w" arrives only after 400000 numbers, so the column is read again when the file has
        // already been gone through once. This is the case in which progress could jump back.
        csv += "w,x,2\n";
        QTest::newRow("csv") << QStringLiteral("big.csv") << csv;
        // This file has to be decoded before it is read, and none of its columns changes type, so
        // it covers the progress of the decoding without a second reading.
        QTest::newRow("UTF-16 csv")
            << QStringLiteral("big.csv") << utf16(QString::fromLatin1(wide), true, false);
        QTest::newRow("data file") << QStringLiteral("big.txt") << data;
    }

    // Loads the big file twice with a callback: first one that always goes on and records the
    // percentages, then one that stops. A small file is loaded in between, so the rows left after
    // the stop can only come from that file.
    void reportsProgressAndStops()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);

        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        const QString small = folder.filePath(QStringLiteral("small.csv"));
        QVERIFY(TestSupport::writeFile(path, bytes));
        QVERIFY(TestSupport::writeFile(small, "kept,v\nyes,1\n"));

        DataTable table;
        QList<int> heard;
        TestSupport::captureStdout([&] {
            // The callback is given the percentage and answers whether to go on: true continues
            // the load and false stops it.
            QVERIFY(table.load(path, [&](int percent) {
                heard << percent;
                return true;
            }));
        });
        // The comparison is not exact because the csv case has one row more than the other two.
        QVERIFY(table.getRowCount() >= 400000);
        QVERIFY2(heard.size() > 3, qPrintable(QString::number(heard.size())));
        // Equal neighbours are allowed, but progress must never go back, not even when a column is
        // read a second time.
        QVERIFY(std::is_sorted(heard.begin(), heard.end()));
        // The last report need not be 100; half is enough to show that the reports follow the work
        // and do not stop at its start.
        QVERIFY2(heard.last() >= 50, qPrintable(QString::number(heard.last())));

        TestSupport::captureStdout([&] { QVERIFY(table.load(small)); });
        int calls = 0;
        bool loaded = true;
        // The callback answers true at calls 1 and 2 and false at call 3.
        TestSupport::captureStdout(
            [&] { loaded = table.load(path, [&](int) { return ++calls < 3; }); });
        QVERIFY(!loaded);
        // Exactly three: the reader must not call again once it has been told to stop.
        QCOMPARE(calls, 3);
        QCOMPARE(table.lastMessage, QStringLiteral("load cancelled"));
        // The table still has the one row of small.csv, so nothing of the unfinished load may
        // reach it before the load is complete.
        QCOMPARE(table.getRowCount(), 1);
        QCOMPARE(table.getCell(0, 0).text, QStringLiteral("yes"));
    }

    // R's exports as write.csv and write.csv2 make them (excerpts): quoted names and header, row
    // names in a first column without a name, NA for missing values, decimal commas in
    // write.csv2. Each gives a table a chart can be made of.
    void rExports_data()
    {
        // Only the first row is compared as text; the types already depend on all the values of a
        // column.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QString>("firstRow");
        QTest::addColumn<QString>("message");

        // The state names are text, so the first column is text although it has no name.
        QTest::newRow("USArrests")
            << QByteArray("\"\",\"Murder\",\"Assault\",\"UrbanPop\",\"Rape\"\n"
                          "\"Alabama\",13.2,236,58,21.2\n"
                          "\"Alaska\",10,263,48,44.5\n")
            << QList<int>{1, 2, 2, 2, 2} << QStringLiteral("Alabama|13.2|236|58|21.2") << QString();
        // The row names are quoted numbers, and quotes do not make a cell text, so the first
        // column is a number column like the others. The two NA in the second record leave their
        // columns numeric.
        QTest::newRow("airquality")
            << QByteArray("\"\",\"Ozone\",\"Solar.R\",\"Wind\",\"Temp\",\"Month\",\"Day\"\n"
                          "\"1\",41,190,7.4,67,5,1\n\"5\",NA,NA,14.3,56,5,5\n")
            << QList<int>{2, 2, 2, 2, 2, 2, 2} << QStringLiteral("1|41|190|7.4|67|5|1")
            << QStringLiteral("2 missing values");
        // Here the row names are numbers and the only text column comes last, so a text column
        // need not be the first one.
        QTest::newRow("iris") << QByteArray(
                                     "\"\",\"Sepal.Length\",\"Sepal.Width\",\"Petal.Length\","
                                     "\"Petal.Width\",\"Species\"\n"
                                     "\"1\",5.1,3.5,1.4,0.2,\"setosa\"\n"
                                     "\"51\",7,3.2,4.7,1.4,\"versicolor\"\n")
                              << QList<int>{2, 2, 2, 2, 2, 1}
                              << QStringLiteral("1|5.1|3.5|1.4|0.2|setosa") << QString();
        // The row names contain digits but begin with words, so the column is text. The columns
        // with only 0 and 1 are ordinary number columns.
        QTest::newRow("mtcars")
            << QByteArray(
                   "\"\",\"mpg\",\"cyl\",\"disp\",\"hp\",\"drat\",\"wt\",\"qsec\",\"vs\",\"am\","
                   "\"gear\",\"carb\"\n"
                   "\"Mazda RX4\",21,6,160,110,3.9,2.62,16.46,0,1,4,4\n"
                   "\"Datsun 710\",22.8,4,108,93,3.85,2.32,18.61,1,1,4,1\n")
            << QList<int>{1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}
            << QStringLiteral("Mazda RX4|21|6|160|110|3.9|2.62|16.46|0|1|4|4") << QString();
        // Four columns have decimal commas, but the message names three and counts the rest, which
        // keeps it short for wide tables. The plain 3 in "Sepal.Width" does not disturb the
        // column.
        QTest::newRow("iris, write.csv2")
            << QByteArray("\"\";\"Sepal.Length\";\"Sepal.Width\";\"Petal.Length\";\"Petal.Width\";"
                          "\"Species\"\n"
                          "\"1\";5,1;3,5;1,4;0,2;\"setosa\"\n\"2\";4,9;3;1,4;0,2;\"setosa\"\n")
            << QList<int>{2, 2, 2, 2, 2, 1} << QStringLiteral("1|5.1|3.5|1.4|0.2|setosa")
            << QStringLiteral("decimal commas in \"Sepal.Length\", \"Sepal.Width\", "
                              "\"Petal.Length\" and 1 more");
    }

    // The empty first name is checked for all cases, since a column without a name must be kept
    // and not dropped or renamed.
    void rExports()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, types);
        QFETCH(QString, firstRow);
        QFETCH(QString, message);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("export.csv"));
        QVERIFY(TestSupport::writeFile(path, bytes));
        DataTable table;
        TestSupport::captureStdout([&] { QVERIFY(table.load(path)); });
        const std::vector<int> readTypes = table.getColumnTypes();
        QCOMPARE(QList<int>(readTypes.begin(), readTypes.end()), types);
        QCOMPARE(table.getColumnNames().front(), QString());
        QCOMPARE(rowText(table, 0), firstRow);
        QCOMPARE(table.lastMessage, message);
    }

    // Numbers that are codes (ZIP codes, county codes, account numbers) are text as written.
    void codes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QString>("firstRow");
        QTest::addColumn<QString>("lastRow");
        QTest::addColumn<QString>("message");

        QTest::newRow("leading zeros")
            << QByteArray("town,zip\nAgawam,01001\nCamden,8123\n") << QList<int>{1, 1}
            << QStringLiteral("Agawam|01001") << QStringLiteral("Camden|8123")
            << QStringLiteral("zip: text, codes with leading zeros");
        QTest::newRow("one width of five digits")
            << QByteArray("fips,n\n12345,1\n67890,2\n") << QList<int>{1, 2}
            << QStringLiteral("12345|1") << QStringLiteral("67890|2")
            << QStringLiteral("fips: text, codes of 5 digits");
        QTest::newRow("missing values are kept as written")
            << QByteArray("zip,n\n01001,1\nNA,2\n,3\n") << QList<int>{1, 2}
            << QStringLiteral("01001|1") << QStringLiteral("|3")
            << QStringLiteral("zip: text, codes with leading zeros");
        QTest::newRow("two columns, one line")
            << QByteArray("zip;fips;n\n01001;01003;1,5\n") << QList<int>{1, 1, 2}
            << QStringLiteral("01001|01003|1.5") << QStringLiteral("01001|01003|1.5")
            << QStringLiteral("decimal commas in \"n\"; zip, fips: text, codes with leading "
                              "zeros");
        QTest::newRow("longer than nine digits")
            << QByteArray("account\n0012345678901\n0012345678902\n") << QList<int>{1}
            << QStringLiteral("0012345678901") << QStringLiteral("0012345678902")
            << QStringLiteral("account: text, codes with leading zeros");
        // quantities stay numbers
        QTest::newRow("widths differ")
            << QByteArray("n\n12345\n678\n") << QList<int>{2} << QStringLiteral("12345")
            << QStringLiteral("678") << QString();
        QTest::newRow("four digits")
            << QByteArray("year\n1999\n2000\n") << QList<int>{2} << QStringLiteral("1999")
            << QStringLiteral("2000") << QString();
        QTest::newRow("zero alone, decimals")
            << QByteArray("a,b\n0,0.5\n10,00.25\n") << QList<int>{2, 2} << QStringLiteral("0|0.5")
            << QStringLiteral("10|0.25") << QString();
        QTest::newRow("five digits with a point")
            << QByteArray("v\n12345.5\n67890\n") << QList<int>{2} << QStringLiteral("12345.5")
            << QStringLiteral("67890") << QString();
    }
    void codes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, types);
        QFETCH(QString, firstRow);
        QFETCH(QString, lastRow);
        QFETCH(QString, message);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("codes.csv"));
        QVERIFY(TestSupport::writeFile(path, bytes));
        DataTable table;
        TestSupport::captureStdout([&] { QVERIFY(table.load(path)); });
        const std::vector<int> readTypes = table.getColumnTypes();
        QCOMPARE(QList<int>(readTypes.begin(), readTypes.end()), types);
        QCOMPARE(rowText(table, 0), firstRow);
        QCOMPARE(rowText(table, table.getRowCount() - 1), lastRow);
        QCOMPARE(table.lastMessage, message);
    }

    // Types set by hand (--type) win over the inferred ones: codes as numbers, numbers as text,
    // a column of words and numbers as numbers whose words are missing.
    void chosenTypes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QString>("firstRow");
        QTest::addColumn<QString>("message");

        QTest::newRow("codes as numbers")
            << QByteArray("zip,n\n01001,1\n08123,2\n") << QStringList{QStringLiteral("zip=2")}
            << QList<int>{2, 2} << QStringLiteral("1001|1")
            << QStringLiteral("zip: number, as chosen");
        QTest::newRow("numbers as text")
            << QByteArray("n,m\n1.50,2\n3,4\n") << QStringList{QStringLiteral("n=1")}
            << QList<int>{1, 2} << QStringLiteral("1.50|2") << QStringLiteral("n: text, as chosen");
        QTest::newRow("words as missing numbers")
            << QByteArray("v\nten\n12\n-\n") << QStringList{QStringLiteral("v=2")} << QList<int>{2}
            << QStringLiteral("nan") << QStringLiteral("v: number, as chosen; 2 missing values");
        QTest::newRow("decimal commas by choice")
            << QByteArray("a;v\nx;1,5\ny;n/a\n") << QStringList{QStringLiteral("v=2")}
            << QList<int>{1, 2} << QStringLiteral("x|1.5")
            << QStringLiteral("decimal commas in \"v\"; v: number, as chosen; 1 missing value");
        QTest::newRow("no such column")
            << QByteArray("a\n1\n") << QStringList{QStringLiteral("b=1")} << QList<int>{2}
            << QStringLiteral("1") << QStringLiteral("no column named \"b\" to read as chosen");
    }
    void chosenTypes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, choices);
        QFETCH(QList<int>, types);
        QFETCH(QString, firstRow);
        QFETCH(QString, message);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("chosen.csv"));
        QVERIFY(TestSupport::writeFile(path, bytes));
        DataTable table;
        for (const QString& choice : choices)
            table.choices.types.emplace_back(choice.section(QLatin1Char('='), 0, 0),
                                             choice.section(QLatin1Char('='), 1).toInt());
        TestSupport::captureStdout([&] { QVERIFY(table.load(path)); });
        const std::vector<int> readTypes = table.getColumnTypes();
        QCOMPARE(QList<int>(readTypes.begin(), readTypes.end()), types);
        QCOMPARE(rowText(table, 0), firstRow);
        QCOMPARE(table.lastMessage, message);
    }

    // Dates: ISO dates and date-times, and the day-month-year forms when the whole column fits
    // one of them; kept as seconds since 1970.
    void dates_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QStringList>("seconds");
        QTest::addColumn<QString>("message");

        QTest::newRow("ISO dates")
            << QByteArray("day,n\n2026-12-30,1\n1970-01-01,2\n") << QList<int>{4, 2}
            << QStringList{QStringLiteral("1798588800"), QStringLiteral("0")} << QString();
        QTest::newRow("ISO date-times")
            << QByteArray("at\n2026-12-30T14:05:00\n2026-12-30 14:05:30\n1969-12-31T23:59\n")
            << QList<int>{4}
            << QStringList{QStringLiteral("1798639500"), QStringLiteral("1798639530"),
                           QStringLiteral("-60")}
            << QString();
        QTest::newRow("month first, missing values")
            << QByteArray("d,n\n12/30/2026,1\n1/2/2026,2\nNA,3\n,4\n") << QList<int>{4, 2}
            << QStringList{QStringLiteral("1798588800"), QStringLiteral("1767312000"),
                           QStringLiteral("nan"), QStringLiteral("nan")}
            << QStringLiteral("2 missing values");
        QTest::newRow("day first")
            << QByteArray("d\n30/12/2026\n31.01.2027\n") << QList<int>{4}
            << QStringList{QStringLiteral("1798588800"), QStringLiteral("1801353600")} << QString();
        // text: either order fits, forms differ, a day that is none, a number
        QTest::newRow("either order")
            << QByteArray("d\n01/02/2026\n03/04/2026\n") << QList<int>{1}
            << QStringList{QStringLiteral("01/02/2026"), QStringLiteral("03/04/2026")} << QString();
        QTest::newRow("two forms")
            << QByteArray("d\n2026-12-30\n12/30/2026\n") << QList<int>{1}
            << QStringList{QStringLiteral("2026-12-30"), QStringLiteral("12/30/2026")} << QString();
        QTest::newRow("no such day")
            << QByteArray("d\n2026-02-30\n2026-03-01\n") << QList<int>{1}
            << QStringList{QStringLiteral("2026-02-30"), QStringLiteral("2026-03-01")} << QString();
        QTest::newRow("a number among dates")
            << QByteArray("d\n2026-12-30\n2026\n") << QList<int>{1}
            << QStringList{QStringLiteral("2026-12-30"), QStringLiteral("2026")} << QString();
    }
    void dates()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, types);
        QFETCH(QStringList, seconds);
        QFETCH(QString, message);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("dates.csv"));
        QVERIFY(TestSupport::writeFile(path, bytes));
        DataTable table;
        TestSupport::captureStdout([&] { QVERIFY(table.load(path)); });
        const std::vector<int> readTypes = table.getColumnTypes();
        QCOMPARE(QList<int>(readTypes.begin(), readTypes.end()), types);
        QStringList read;
        for (int row = 0; row < table.getRowCount(); ++row) {
            const DataCell cell = table.getCell(row, 0);
            read << (cell.type == ColumnType::String
                         ? cell.text
                         : QString::number(
                               std::isnan(cell.number) ? double(cell.value) : cell.number, 'f', 0));
            QCOMPARE(table.isMissing(row, 0), read.back() == QLatin1String("nan"));
        }
        QCOMPARE(read, seconds);
        QCOMPARE(table.lastMessage, message);
    }

    // A code that shows late, after the column was kept as numbers, makes the whole column text
    // as written.
    void lateCode()
    {
        QByteArray bytes("zip\n");
        for (int i = 0; i < 5000; ++i)
            bytes += QByteArray::number(10000 + i) + (i == 2 ? "0" : "") + '\n';
        bytes += "01001\n";
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("late.csv"));
        QVERIFY(TestSupport::writeFile(path, bytes));
        DataTable table;
        TestSupport::captureStdout([&] { QVERIFY(table.load(path)); });
        QCOMPARE(table.getColumnTypes(), std::vector<int>{ColumnType::String});
        QCOMPARE(table.getRowCount(), 5001);
        QCOMPARE(table.getCell(0, 0).text, QStringLiteral("10000"));
        QCOMPARE(table.getCell(2, 0).text, QStringLiteral("100020"));
        QCOMPARE(table.getCell(5000, 0).text, QStringLiteral("01001"));
    }

    // An empty file has no header: refused, and the table before it stays.
    void refusesEmptyFile()
    {
        // The ending is in capitals on purpose. An empty data file loads as a table with one empty
        // name, so the refusal also shows that ".CSV" counts as ".csv".
        QTemporaryDir folder;
        const QString good = folder.filePath(QStringLiteral("good.csv"));
        const QString empty = folder.filePath(QStringLiteral("empty.CSV"));
        QVERIFY(TestSupport::writeFile(good, "a,b\nx,1\n"));
        QVERIFY(TestSupport::writeFile(empty, ""));
        DataTable table;
        QVERIFY(table.load(good));
        QVERIFY(!table.load(empty));
        // The row of good.csv is still there, so a refused load may not clear the table first.
        QCOMPARE(table.getRowCount(), 1);
        QCOMPARE(table.getCell(0, 0).text, QStringLiteral("x"));
    }

    // Percentages count as numbers: the first list has two columns of type 1, and the five 2s and
    // the 3 make six numbers. A count of one takes the singular for numbers.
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
        // With beside the CSV file lies in the map set's own folder. Otherwise mapSetChoice names
        // the map set, as its data file if chooseFile is set and as its folder if not; chooseFile
        // has no effect together with beside.
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("chooseFile");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<bool>("joined");
        QTest::addColumn<QStringList>("rows");
        // The lands are in another order than in the map set and one is unknown to it, so the rows
        // can only be matched by name. Two of three names match, which is enough for a join.
        const QByteArray stats = "land,gdp,growth %\nBorduria,2.5,3\nAland,1,4\nNowhere,9,5\n";
        // The rows keep the order of the CSV file, with short, x and y put in after the name
        // column. "Nowhere" gets an empty text and two missing numbers.
        const QStringList joinedRows{QStringLiteral("Borduria|BO|0.5|0.75|2.5|3"),
                                     QStringLiteral("Aland|AL|0.25|0.5|1|4"),
                                     QStringLiteral("Nowhere||nan|nan|9|5")};
        QTest::newRow("beside the file") << true << false << stats << true << joinedRows;
        QTest::newRow("named folder") << false << false << stats << true << joinedRows;
        QTest::newRow("named data file") << false << true << stats << true << joinedRows;
        // One of three names matches, which is too few, so the table stays as it was read, without
        // added columns.
        QTest::newRow("too few names match")
            << true << false << QByteArray("land,gdp\nAland,1\nX,2\nY,3\n") << false
            << QStringList{QStringLiteral("Aland|1"), QStringLiteral("X|2"), QStringLiteral("Y|3")};
        // The file already has short, x and y. It keeps its own values, 0.1 and 0.2, although the
        // map set has others for "Aland".
        QTest::newRow("anchors of its own")
            << true << false << QByteArray("land,short,x,y\nAland,A,0.1,0.2\n") << false
            << QStringList{QStringLiteral("Aland|A|0.1|0.2")};
    }

    // Builds a map set and a CSV file in separate or shared folders, loads the CSV file and checks
    // the rows, and after a join also the new columns, the message and the folder for pictures.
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
        // The contents are no real picture: the tests only need a file of that name in the map
        // folder, and nothing here decodes it.
        QVERIFY(TestSupport::writeFile(mapSet + QStringLiteral("/map/usa.tga"), "picture"));
        // A second text file in the folder that is no table. The search must pass over it and
        // still find world.txt.
        QVERIFY(TestSupport::writeFile(mapSet + QStringLiteral("/readme.txt"), "not a table\n"));
        const QString path = tableFolder + QStringLiteral("/stats.csv");
        QVERIFY(TestSupport::writeFile(path, csv));

        DataTable table;
        // The choice has to be in place before the load, as the join is made while loading. In the
        // beside cases it stays unset, so the map set must be found from the folder alone.
        if (!beside)
            table.mapSetChoice = chooseFile ? mapSet + QStringLiteral("/world.txt") : mapSet;
        QVERIFY(table.load(path));
        QStringList read;
        for (int r = 0; r < table.getRowCount(); ++r)
            read << rowText(table, r);
        QCOMPARE(read, rows);
        if (joined) {
            QCOMPARE(table.getColumnNames()[1], QStringLiteral("short"));
            // The first column is the land, followed by the three added columns, with short as
            // text and x and y as numbers. The user's own columns come last, and "growth %" is
            // still a percentage.
            QCOMPARE(table.getColumnTypes(), (std::vector<int>{1, 1, 2, 2, 2, 3}));
            // The folder is recorded even when the choice named the data file in it, so the
            // pictures are looked up in the same place either way.
            QCOMPARE(table.mapSetFolder, QDir(mapSet).absolutePath());
            // Only a part of the message is compared, as it may hold other lines about the join.
            QVERIFY2(table.lastMessage.contains(QStringLiteral("1 name not in the map set "
                                                               "world.txt: \"Nowhere\"")),
                     qPrintable(table.lastMessage));
            // the map plane then reads the map set's pictures
            QCOMPARE(ResourcePath::resolveMapPicture(QStringLiteral("map/Aland.tga"),
                                                     table.mapSetFolder),
                     QFile::encodeName(mapSet + QStringLiteral("/map/Aland.tga")));
        } else {
            // Without a join the folder of the table itself is used.
            QCOMPARE(table.mapSetFolder, QDir(tableFolder).absolutePath());
        }
    }

    // A native data file finds a map set beside it; without one the pictures are looked up as
    // before.
    void mapSetBesideNativeFile()
    {
        // The map folder is created empty, so that the same table can be asked before and after a
        // picture is there.
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("map"))));
        QVERIFY(TestSupport::writeFile(root.filePath(QStringLiteral("world.txt")), mapSetData));
        DataTable table;
        QVERIFY(table.load(root.filePath(QStringLiteral("world.txt"))));
        // The folder is recorded even though it does not count as a map set yet; whether it has
        // pictures matters only when one is looked up.
        QCOMPARE(table.mapSetFolder, QDir(root.path()).absolutePath());
        // map/ without a map picture is no map set
        QCOMPARE(
            ResourcePath::resolveMapPicture(QStringLiteral("map/Aland.tga"), table.mapSetFolder),
            ResourcePath::resolveLocal8Bit(QStringLiteral("map/Aland.tga")));
        // The table is not loaded again: the lookup below gives another answer only because the
        // file is now there, so it must look at the disk when called. Any .tga picture will do, as
        // Aland.tga itself does not exist.
        QVERIFY(TestSupport::writeFile(root.filePath(QStringLiteral("map/usa.tga")), "picture"));
        QCOMPARE(
            ResourcePath::resolveMapPicture(QStringLiteral("map/Aland.tga"), table.mapSetFolder),
            QFile::encodeName(root.filePath(QStringLiteral("map/Aland.tga"))));
    }
};

// The class is defined in a source file, so the code that moc makes for Q_OBJECT has to be
// included here, after the class.
PLEXIMA_TEST_MAIN(CsvReaderTest)
#include "tst_csvreader.moc"
