#include "TestSupport.h"

#include "data/DataTable.h"
#include "data/NumberReader.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <locale.h>
#include <string>
#include <sys/stat.h>

namespace {

// Bytes of a string literal, embedded NULs included.
template <size_t N> QByteArray bytes(const char (&text)[N])
{
    // N counts the NUL that ends the literal, so one is taken off. Passing the size is what keeps
    // embedded NULs; without it QByteArray would stop at the first one.
    return QByteArray(text, N - 1);
}

// One column of each type, with the type words in the order of their numbers 1, 2 and 3. Several
// tests use it as a known good table to start from.
const QByteArray exampleFile = bytes("region;size;share\n"
                                     "string;float;percent\n"
                                     "North;12.5;40\n"
                                     "South;800;60\n");

// What must hold after every load, as the first broken rule; empty when all hold.
QString brokenInvariant(const DataTable& table)
{
    // rowCount is a field of its own beside the rows, so the two can drift apart if a load changes
    // only one of them.
    if (table.rowCount != table.getRowCount())
        return QStringLiteral("rowCount %1, rows %2").arg(table.rowCount).arg(table.getRowCount());
    for (int i = 0; i < table.getRowCount(); ++i) {
        const std::vector<DataCell> row = table.getRow(i);
        // The index equal to the row's length is the first one outside. It must give a cell of
        // type 0, even where the column exists but the row is short.
        if (table.getCell(i, static_cast<int>(row.size())).type != 0)
            return QStringLiteral("a cell past the end of row %1").arg(i);
        // A row may be shorter than the list of types but not longer, since the check below looks
        // up the type of each cell by its index.
        if (row.size() > table.columnTypes.size())
            return QStringLiteral("row %1 longer than the types").arg(i);
        for (size_t j = 0; j < row.size(); ++j) {
            const DataCell& cell = row[j];
            if (cell.type != table.columnTypes[j])
                return QStringLiteral("cell %1,%2 has type %3").arg(i).arg(j).arg(cell.type);
            // A text cell must have the value 0 and a number cell an empty text, so that code
            // reading the wrong member gets nothing left over from the file.
            if (cell.type == ColumnType::String ? cell.value != 0.0f : !cell.text.isEmpty())
                return QStringLiteral("cell %1,%2 holds the other member").arg(i).arg(j);
            // A cell can be read as part of a row, or by its type and value alone, and both ways
            // must agree. NaN is not equal to itself, so two NaN values are recognized by
            // comparing each with itself.
            const float value = table.getValue(i, static_cast<int>(j));
            if (table.getType(i, static_cast<int>(j)) != cell.type ||
                !(value == cell.value || (value != value && cell.value != cell.value)))
                return QStringLiteral("cell %1,%2 read alone differs").arg(i).arg(j);
        }
    }
    return {};
}

// The rows as text, one entry per row, cells "S:text", "F:value" or "P:value" joined by '|'.
QStringList describeRows(const DataTable& table)
{
    QStringList described;
    for (const std::vector<DataCell>& row : TestSupport::rowsOf(table)) {
        QStringList cells;
        for (const DataCell& cell : row) {
            // The letter in front makes a wrong type visible: a text "12" is "S:12" and a number
            // 12 is "F:12".
            if (cell.type == ColumnType::String)
                cells << QStringLiteral("S:") + cell.text;
            else
                cells << (cell.type == ColumnType::Float ? QStringLiteral("F:")
                                                         : QStringLiteral("P:")) +
                             QString::number(cell.value);
        }
        // A row without cells gives an empty string, which differs from "S:", a row with one empty
        // text.
        described << cells.join(QLatin1Char('|'));
    }
    return described;
}

// Exact: the sign of zero counts, and NaN equals NaN.
bool sameFloat(float a, float b)
{
    // NaN is handled first because == is false for it. After that the sign is compared, as 0 == -0
    // is true.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

QStringList columnNamesOf(const DataTable& table)
{
    return QStringList(table.columnNames.begin(), table.columnNames.end());
}

QList<int> columnTypesOf(const DataTable& table)
{
    return QList<int>(table.columnTypes.begin(), table.columnTypes.end());
}

// Returns the path if the load worked and the table is in order, otherwise an empty string, so
// callers test for isEmpty. What the load printed goes into output if one is given.
QString loadFile(DataTable& table, const QByteArray& contents, QByteArray* output = nullptr)
{
    const QString path = TestSupport::writeTempFile(QStringLiteral("table.txt"), contents);
    bool loaded = false;
    const QByteArray printed = TestSupport::captureStdout([&] { loaded = table.load(path); });
    if (output)
        *output = printed;
    // The rules are checked after a failed load too, since a refused file must leave a sound table
    // behind.
    const QString broken = brokenInvariant(table);
    // The return value only tells that something failed; the warning names the broken rule, row
    // and cell.
    if (!broken.isEmpty())
        qWarning("broken table: %s", qPrintable(broken));
    return loaded && broken.isEmpty() ? path : QString();
}

} // namespace

class DataTableTest : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void numbers_data();
    void numbers();
    void numbersMatchStrtod();
    void numbersIgnoreLocale();
    void warnings_data();
    void warnings();
    void refused_data();
    void refused();
    void refusedAtLineTwo_data();
    void refusedAtLineTwo();
    void secondLoadReplaces();
    void cellOutside_data();
    void cellOutside();
    void garbage();
    void hugeLine_data();
    void hugeLine();
};

void DataTableTest::load_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("example") << exampleFile
                             << QStringList{QStringLiteral("region"), QStringLiteral("size"),
                                            QStringLiteral("share")}
                             << QList<int>{1, 2, 3}
                             << QStringList{QStringLiteral("S:North|F:12.5|P:40"),
                                            QStringLiteral("S:South|F:800|P:60")};
    QTest::newRow("misspelt type shifts the later ones")
        << bytes("a;b;c;d\nstring;float;flaot;percent\nx;1;2;3\n")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                       QStringLiteral("d")}
        << QList<int>{1, 2, 3} << QStringList{QStringLiteral("S:x|F:1|P:2")};
    QTest::newRow("type words are exact and case-sensitive")
        << bytes("a;b;c\nString; float;float\nx;1;2\n")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
        << QList<int>{2} << QStringList{QStringLiteral("F:0")};
    QTest::newRow("names line ending in a separator")
        << bytes("a;b;\nstring;float;float\n")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QString()} << QList<int>{1, 2, 2}
        << QStringList{};
    QTest::newRow("empty middle field")
        << bytes("a;b;c\nstring;float;float\nname;;7.5\n")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
        << QList<int>{1, 2, 2} << QStringList{QStringLiteral("S:name|F:0|F:7.5")};
    QTest::newRow("spaces belong to the field")
        << bytes(" a ;b\nstring;string\n  x ; y\n")
        << QStringList{QStringLiteral(" a "), QStringLiteral("b")} << QList<int>{1, 1}
        << QStringList{QStringLiteral("S:  x |S: y")};
    QTest::newRow("two lines, no records")
        << bytes("a;b\nstring;float\n") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
        << QList<int>{1, 2} << QStringList{};
    QTest::newRow("empty line between records")
        << bytes("a;b\nstring;float\nx;1\n\ny;2\n")
        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QList<int>{1, 2}
        << QStringList{QStringLiteral("S:x|F:1"), QStringLiteral("S:"), QStringLiteral("S:y|F:2")};
    QTest::newRow("last line without line feed")
        << bytes("a;b\nstring;float\nx;1\ny;2")
        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QList<int>{1, 2}
        << QStringList{QStringLiteral("S:x|F:1"), QStringLiteral("S:y|F:2")};
    QTest::newRow("empty last line")
        << bytes("a;b\nstring;float\nx;1\n\n")
        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QList<int>{1, 2}
        << QStringList{QStringLiteral("S:x|F:1"), QStringLiteral("S:")};
    QTest::newRow("short line") << bytes("a;b;c\nstring;float;float\nx;1\n")
                                << QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                               QStringLiteral("c")}
                                << QList<int>{1, 2, 2} << QStringList{QStringLiteral("S:x|F:1")};
    QTest::newRow("extra fields are left out")
        << bytes("a;b\nstring;float\nx;1;2;3\n")
        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QList<int>{1, 2}
        << QStringList{QStringLiteral("S:x|F:1")};
    QTest::newRow("CRLF line ends")
        << bytes("a;b\r\nstring;float\r\nx;1.5\r\n\r\ny;2\r")
        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QList<int>{1, 2}
        << QStringList{QStringLiteral("S:x|F:1.5"), QStringLiteral("S:"),
                       QStringLiteral("S:y|F:2")};
    // A lone CR ends no line; it stays in its field.
    QTest::newRow("lone CR") << bytes("a\rb;c\nstring;string\nx\ry;z\r\r\n")
                             << QStringList{QStringLiteral("a\rb"), QStringLiteral("c")}
                             << QList<int>{1, 1} << QStringList{QStringLiteral("S:x\ry|S:z\r")};
    QTest::newRow("NUL bytes are characters")
        << bytes("a\0b;c\nstring;float\nx\0y;1\0 2\n")
        << QStringList{QString::fromUtf16(u"a\0b", 3), QStringLiteral("c")} << QList<int>{1, 2}
        << QStringList{QStringLiteral("S:") + QString::fromUtf16(u"x\0y", 3) +
                       QStringLiteral("|F:1")};
    QTest::newRow("UTF-8 text") << bytes("r\xC3\xA9gion\nstring\nZ\xC3\xBCrich\n")
                                << QStringList{QStringLiteral("r\u00E9gion")} << QList<int>{1}
                                << QStringList{QStringLiteral("S:Z\u00FCrich")};
    QTest::newRow("invalid UTF-8 becomes replacement characters")
        << bytes("n\xFF\nstring\na\xC3\n") << QStringList{QStringLiteral("n\uFFFD")}
        << QList<int>{1} << QStringList{QStringLiteral("S:a\uFFFD")};
    QTest::newRow("byte order mark is dropped")
        << bytes("\xEF\xBB\xBFregion\nstring\nx\n") << QStringList{QStringLiteral("region")}
        << QList<int>{1} << QStringList{QStringLiteral("S:x")};
}

// The names are compared apart from the types, because a file may have more names than types.
void DataTableTest::load()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, types);
    QFETCH(QStringList, rows);

    DataTable table;
    QVERIFY(!loadFile(table, contents).isEmpty());
    QCOMPARE(columnNamesOf(table), names);
    QCOMPARE(columnTypesOf(table), types);
    QCOMPARE(describeRows(table), rows);
    QCOMPARE(table.getRowCount(), static_cast<int>(rows.size()));
}

void DataTableTest::numbers_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<float>("expected");

    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("plain") << QByteArray("12.5") << 12.5f;
    QTest::newRow("space, number, letters") << QByteArray(" 12abc") << 12.0f;
    QTest::newRow("exponent") << QByteArray("1e3") << 1000.0f;
    QTest::newRow("negative") << QByteArray("-0.5") << -0.5f;
    // Reading stops at the first character that cannot belong to the number, so the part after the
    // comma is lost: 12 and not 12.5.
    QTest::newRow("decimal comma ends the number") << QByteArray("12,5") << 12.0f;
    QTest::newRow("leading point") << QByteArray(".5") << 0.5f;
    QTest::newRow("trailing point") << QByteArray("5.") << 5.0f;
    QTest::newRow("plus sign") << QByteArray("+4") << 4.0f;
    QTest::newRow("tab and sign") << QByteArray("\t -2.5e-1") << -0.25f;
    // An exponent without digits does not count, so reading goes back to the "1" before it.
    QTest::newRow("incomplete exponent") << QByteArray("1e+") << 1.0f;
    // Hexadecimal numbers are accepted as strtod accepts them: 1 times 16 plus 10 is 26.
    QTest::newRow("hexadecimal") << QByteArray("0x1A") << 26.0f;
    // The exponent after "p" is a power of two: 1 times 2 to the power of -1 is 0.5, with the sign
    // in front.
    QTest::newRow("negative hexadecimal") << QByteArray("-0x1p-1") << -0.5f;
    // With no digit after the "x" only the "0" is a number.
    QTest::newRow("bare 0x") << QByteArray("0x") << 0.0f;
    // 1e39 fits a double but is above the largest float, about 3.4e38, so it becomes infinite only
    // when narrowed. The next case is too large for a double already.
    QTest::newRow("too large for float") << QByteArray("1e39") << inf;
    QTest::newRow("too large for double") << QByteArray("-1e400") << -inf;
    QTest::newRow("underflow") << QByteArray("1e-400") << 0.0f;
    QTest::newRow("infinity word") << QByteArray("Infinity") << inf;
    QTest::newRow("many digits") << QByteArray("123456789012345678901234567890") << 1.2345679e29f;
    // atof rounds to the double halfway between two floats, which then rounds to even;
    // straight to float this would give 1.00000012
    QTest::newRow("rounded through double") << QByteArray("1.00000005960464477550") << 1.0f;
    // This row passes only because sameFloat compares the sign; with == alone a plain 0 would do
    // as well.
    QTest::newRow("negative zero") << QByteArray("-0") << -0.0f;
    QTest::newRow("nan") << QByteArray("nan") << std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("no number") << QByteArray("abc") << 0.0f;
    QTest::newRow("empty") << QByteArray() << 0.0f;
    QTest::newRow("sign only") << QByteArray("-") << 0.0f;
    QTest::newRow("point only") << QByteArray("-.") << 0.0f;
    // These two bytes are a digit of another script in UTF-8. Only ASCII digits count, so there is
    // no number and the result is 0.
    QTest::newRow("non-ASCII digit") << QByteArray("\xD9\xA1") << 0.0f;
    // The literal is in two parts so that the 4 does not become part of the escape "\0".
    QTest::newRow("NUL ends the number") << bytes("3\0"
                                                  "4")
                                         << 3.0f;
}

void DataTableTest::numbers()
{
    QFETCH(QByteArray, field);
    QFETCH(float, expected);
    // The field is given as a start and an end and not as a C string, so the reader must stop at
    // the end by itself.
    const float value =
        NumberReader::readFloat(field.constData(), field.constData() + field.size());
    QVERIFY2(sameFloat(value, expected), qPrintable(QString::number(value, 'g', 9)));

    // the same through a file, in a Percent column as well
    DataTable table;
    // The field is put into a line twice, once for each number type, so none of the cases above
    // may contain a semicolon or a line feed. With a percent type the value stays the same and is
    // not divided by 100.
    QVERIFY(!loadFile(table, "v;p\nfloat;percent\n" + field + ';' + field + '\n').isEmpty());
    QVERIFY(sameFloat(table.getCell(0, 0).value, expected));
    QVERIFY(sameFloat(table.getCell(0, 1).value, expected));
}

void DataTableTest::numbersMatchStrtod()
{
    // Random fields in many shapes, each read as strtod reads it in the "C" locale and then
    // narrowed to float; the bits must agree, sign of zero included.
    const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // The fixed seed gives the same fields in every run, so a failure can be repeated.
    QRandomGenerator random(11);
    // The empty tail is listed three times to make plain numbers more frequent. The others are
    // full and cut-off exponents and characters at which reading has to stop.
    const char* const tails[] = {"", "", "", "e5", "E-7", "x", ",5", " ", ";", "e", "e+"};
    for (int i = 0; i < 200000; ++i) {
        std::string field;
        // One field in four gets a sign. The plus comes with a space in front, so leading white
        // space is covered as well.
        if (random.bounded(4u) == 0)
            field += random.bounded(2u) ? "-" : " +";
        const int digits = static_cast<int>(random.bounded(25u));
        // The point can fall on any digit or on the two places after the last, which the loop does
        // not reach. With 3 digits, 0 to 2 put it in front of a digit, while 3 and 4 leave it out.
        // With no digits there is no point either.
        const int point = static_cast<int>(random.bounded(static_cast<quint32>(digits + 2)));
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                field += '.';
            field += static_cast<char>('0' + random.bounded(10u));
        }
        field += tails[random.bounded(static_cast<quint32>(std::size(tails)))];
        // strtod_l takes the locale as an argument; plain strtod would follow the process locale,
        // where the decimal sign may be a comma. The cast narrows the double to float just as the
        // reader has to.
        const float expected = static_cast<float>(strtod_l(field.c_str(), nullptr, cLocale));
        const float value = NumberReader::readFloat(field.data(), field.data() + field.size());
        // The check is made by hand because 200000 calls of QVERIFY would add nothing. Nine
        // significant digits are enough to tell any two floats apart.
        if (!sameFloat(value, expected))
            QFAIL(qPrintable(QStringLiteral("\"%1\" read as %2, strtod gives %3")
                                 .arg(QString::fromStdString(field))
                                 .arg(double(value), 0, 'g', 9)
                                 .arg(double(expected), 0, 'g', 9)));
    }
    freelocale(cLocale);
}

// Loads numbers with a decimal point in a process whose locale writes a comma. A reader that
// followed the locale would stop at the point and give 12 for 12.5.
void DataTableTest::numbersIgnoreLocale()
{
    // With a null pointer setlocale changes nothing and returns the name of the current locale.
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    // In a locale with a decimal point the test would pass without proving anything, so it is
    // skipped.
    if (std::string(std::localeconv()->decimal_point) != ",")
        QSKIP(qPrintable(QStringLiteral("the process locale %1 writes no decimal comma; "
                                        "the de_DE.UTF-8 locale is not installed")
                             .arg(QString::fromLocal8Bit(numeric))));

    DataTable table;
    QVERIFY(!loadFile(table, exampleFile).isEmpty());
    QCOMPARE(table.getCell(0, 1).value, 12.5f);
    // "1,5" gives 1 even here: the comma is not a decimal sign in a data file, whatever the locale
    // says.
    QVERIFY(!loadFile(table, "n\nfloat\n0.25\n1,5\n-1.5e-3\n").isEmpty());
    QCOMPARE(describeRows(table), (QStringList{QStringLiteral("F:0.25"), QStringLiteral("F:1"),
                                               QStringLiteral("F:-0.0015")}));
}

void DataTableTest::warnings_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("well-formed") << exampleFile << QStringList{};
    QTest::newRow("first long line named once")
        << bytes("a;b\nstring;float\nx;1\ny;2;3\nz;3\nw;4;5;6\n")
        << QStringList{QStringLiteral("warning - line 4 has more fields than column types; the "
                                      "extra fields are left out")};
    // The third column has a name but no type, so none of its values would be read.
    QTest::newRow("names outnumber types")
        << bytes("a;b;c\nstring;float\nx;1\n")
        << QStringList{QStringLiteral("warning - 3 column names but only 2 column types")};
    QTest::newRow("every kind")
        << bytes("a;b;c\nstring;flot;float\n\nx;1\ny;1;2\n")
        << QStringList{QStringLiteral("warning - line 2, field 2: \"flot\" is no column type "
                                      "(string, float or percent)"),
                       QStringLiteral("warning - 3 column names but only 2 column types"),
                       QStringLiteral("warning - line 3 is empty"),
                       QStringLiteral("warning - line 5 has more fields than column types; the "
                                      "extra fields are left out")};
}

void DataTableTest::warnings()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, lines);

    DataTable table;
    // An old message must not survive a load. In the well-formed case this shows that lastMessage
    // is cleared and not just left alone.
    table.lastMessage = QStringLiteral("from before");
    QByteArray output;
    QVERIFY(!loadFile(table, contents, &output).isEmpty());
    const QString expected = lines.join(QLatin1Char('\n'));
    // Each warning is printed as a line of its own, while lastMessage has the same text without
    // the line feed at the end. With no warnings nothing is printed at all.
    QCOMPARE(QString::fromUtf8(output), lines.isEmpty() ? QString() : expected + u'\n');
    QCOMPARE(table.lastMessage, expected);
}

void DataTableTest::refused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");

    // The folder is static because the tests run after this function has returned; an ordinary
    // local would be deleted by then, and the folder and pipe cases would turn into missing files.
    static QTemporaryDir dir;
    const QString fifo = QDir(dir.path()).filePath(QStringLiteral("pipe.txt"));
    ::mkfifo(QFile::encodeName(fifo).constData(), 0600);

    // Each line names the file and what is wrong with it.
    const QString nothing = QDir(dir.path()).filePath(QStringLiteral("nothing.txt"));
    QTest::newRow("missing") << nothing
                             << QStringLiteral("error - no such file found! (%1)").arg(nothing);
    // An empty name would leave nothing between the brackets, so the message has words for it.
    QTest::newRow("empty path") << QString()
                                << QStringLiteral(
                                       "error - no such file found! (an empty file name)");
    // A folder exists and can be found, so it gets a message other than that of a missing file.
    QTest::newRow("directory")
        << dir.path()
        << QStringLiteral("error - can't open file (%1: it is a folder)").arg(dir.path());
    // opening a pipe with no writer would wait forever
    QTest::newRow("pipe") << fifo
                          << QStringLiteral("error - can't open file (%1: it is a pipe)").arg(fifo);
    // This device gives zero bytes without end, so a load that simply read until the end of the
    // file would never finish.
    QTest::newRow("device") << QStringLiteral("/dev/zero")
                            << QStringLiteral(
                                   "error - can't open file (/dev/zero: it is a device)");
    // a line break in the name cannot break the line
    const QString twoLines = QDir(dir.path()).filePath(QStringLiteral("two\nlines.txt"));
    // The file does not exist. The line feed in its name appears as a question mark, which keeps
    // the message on one line.
    QTest::newRow("control characters in the name")
        << twoLines
        << QStringLiteral("error - no such file found! (%1)")
               .arg(QDir(dir.path()).filePath(QStringLiteral("two?lines.txt")));
}

// Loads a good table first and then the path to be refused. Afterwards only lastMessage may have
// changed; names, types and rows must still be those of the good table.
void DataTableTest::refused()
{
    QFETCH(QString, path);
    QFETCH(QString, message);

    DataTable table;
    QVERIFY(!loadFile(table, exampleFile).isEmpty());
    const QStringList rowsBefore = describeRows(table);
    bool loaded = true;
    const QByteArray output = TestSupport::captureStdout([&] { loaded = table.load(path); });
    QVERIFY(!loaded);
    QCOMPARE(QString::fromUtf8(output), message + u'\n');
    QCOMPARE(table.lastMessage, message);
    QCOMPARE(columnNamesOf(table), (QStringList{QStringLiteral("region"), QStringLiteral("size"),
                                                QStringLiteral("share")}));
    QCOMPARE(columnTypesOf(table), (QList<int>{1, 2, 3}));
    QCOMPARE(describeRows(table), rowsBefore);
}

// A file whose line 2 holds no column type is no data file: refused with one line, the table
// it had kept.
void DataTableTest::refusedAtLineTwo_data()
{
    QTest::addColumn<QByteArray>("contents");

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("names only, no line feed") << bytes("a");
    QTest::newRow("names only, CRLF") << bytes("a;b\r\n");
    // the first record is taken for the types line and gives none
    QTest::newRow("types line missing") << bytes("a;b\nx;1\ny;2\n");
    QTest::newRow("type words only after a long word")
        << QByteArray("a;b\n") + QByteArray(3 << 20, 'x') + "string\nx;1\n";
}

void DataTableTest::refusedAtLineTwo()
{
    QFETCH(QByteArray, contents);
    DataTable table;
    QVERIFY(!loadFile(table, exampleFile).isEmpty());
    const QString path = TestSupport::writeTempFile(QStringLiteral("junk.txt"), contents);
    bool loaded = true;
    const QByteArray output = TestSupport::captureStdout([&] { loaded = table.load(path); });
    QVERIFY(!loaded);
    QCOMPARE(output, QByteArray("error - not a data file: no column types on line 2\n"));
    QCOMPARE(table.lastMessage,
             QStringLiteral("error - not a data file: no column types on line 2"));
    QCOMPARE(table.getRowCount(), 2);
    QCOMPARE(table.getCell(1, 0).text, QStringLiteral("South"));
}

// Goes from three columns and two rows to one column and three rows, so anything left over from
// the first table would show in the names, the types or the rows.
void DataTableTest::secondLoadReplaces()
{
    DataTable table;
    QCOMPARE(table.getRowCount(), 0);
    QVERIFY(!loadFile(table, exampleFile).isEmpty());
    // The copy is taken while the table still holds the first file, to show that the second load
    // does not reach into it.
    const DataTable first = table;
    QVERIFY(!loadFile(table, bytes("name\nfloat\n3\n4\n5\n")).isEmpty());
    QCOMPARE(columnNamesOf(table), QStringList{QStringLiteral("name")});
    QCOMPARE(columnTypesOf(table), QList<int>{2});
    QCOMPARE(describeRows(table),
             (QStringList{QStringLiteral("F:3"), QStringLiteral("F:4"), QStringLiteral("F:5")}));
    // a copy taken before is its own table
    QCOMPARE(first.rowCount, 2);
    QCOMPARE(first.getCell(1, 0).text, QStringLiteral("South"));
}

// The table has the rows "x;1" and "y". Row 1 has one cell, so column 1 is outside that row
// although it has a type, while row 2 and column 2 are outside the whole table.
void DataTableTest::cellOutside_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("negative row") << -1 << 0;
    QTest::newRow("negative column") << 0 << -1;
    QTest::newRow("row past the end") << 2 << 0;
    QTest::newRow("column past a short row") << 1 << 1;
    QTest::newRow("column past the types") << 0 << 2;
}

void DataTableTest::cellOutside()
{
    QFETCH(int, row);
    QFETCH(int, column);
    DataTable table;
    QVERIFY(!loadFile(table, bytes("a;b\nstring;float\nx;1\ny\n")).isEmpty());
    // A position outside gives a default cell with type 0, value 0 and no text, and no error, so
    // callers can ask without checking the bounds first.
    const DataCell cell = table.getCell(row, column);
    QCOMPARE(cell.type, 0);
    QCOMPARE(cell.value, 0.0f);
    QVERIFY(cell.text.isEmpty());
    // The functions for a single type or value follow the same rule as getCell.
    QCOMPARE(table.getType(row, column), 0);
    QCOMPARE(table.getValue(row, column), 0.0f);
}

void DataTableTest::garbage()
{
    // Random bytes with plenty of separators and line ends, after a header that types the columns.
    QRandomGenerator random(7);
    QByteArray contents = "a;b;c\nstring;float;percent\n";
    for (int i = 0; i < 1 << 20; ++i) {
        const quint32 pick = random.bounded(16u);
        contents += pick == 0 ? '\n' : pick == 1 ? ';' : char(random.bounded(256u));
    }
    DataTable table;
    QVERIFY(!loadFile(table, contents).isEmpty());
    QVERIFY(table.rowCount > 1000);

    // and garbage all the way, header included: read, or refused at line 2
    const QString path = TestSupport::writeTempFile(QStringLiteral("garbage"), contents.mid(30));
    bool loaded = false;
    TestSupport::captureStdout([&] { loaded = table.load(path); });
    QVERIFY(loaded || table.lastMessage.endsWith(QLatin1String("no column types on line 2")));
    QCOMPARE(brokenInvariant(table), QString());
}

void DataTableTest::hugeLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("textLength");
    QTest::addColumn<float>("value");

    // This is 104857600 bytes, a line of 100 MiB.
    constexpr int size = 100 << 20;
    // The number after the text shows that the line is read to its end and not cut at some length.
    QTest::newRow("one huge text field") << QByteArray(size, 'x') + ";2.5" << size << 2.5f;
    // The added separators make over a hundred million empty fields. Only the first two have a
    // type, so the row must still have no more than two cells.
    QTest::newRow("millions of fields")
        << QByteArray("ab;1.5") + QByteArray(size, ';') << 2 << 1.5f;
}

void DataTableTest::hugeLine()
{
    QFETCH(QByteArray, line);
    QFETCH(int, textLength);
    QFETCH(float, value);
    DataTable table;
    // The line has no line feed at its end and must give a row all the same. loadFile also checks
    // that the row is not longer than the types.
    QVERIFY(!loadFile(table, "name;value\nstring;float\n" + line).isEmpty());
    QCOMPARE(table.rowCount, 1);
    // For the text field this is the full length of 104857600 characters, so nothing was cut off
    // on the way into the cell.
    QCOMPARE(table.getCell(0, 0).text.size(), textLength);
    QCOMPARE(table.getCell(0, 1).value, value);
}

// As the class is defined in this source file, the code from moc is included after it; without it
// the Q_OBJECT class would lack its slot table and not link.
PLEXIMA_TEST_MAIN(DataTableTest)
#include "tst_datatable.moc"
