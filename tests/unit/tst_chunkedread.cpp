// The chunked reader against the one that walks the whole file on one thread: for every shape of
// file, cut into chunks far smaller than its lines so that every kind of line meets a chunk
// limit, the same table bit for bit (names, types, cells, missing values, row lengths, lines),
// the same warnings and the same output.
#include "TestSupport.h"

#include "data/DataTable.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QStringList>
#include <QtTest>
#include <cstring>

namespace {

template <size_t N> QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

QString bitsOf(float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return QString::number(bits, 16);
}

QString bitsOf(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return QString::number(bits, 16);
}

// Everything a reader's table says, one line per row after the names and types.
QStringList everything(const DataTable& table)
{
    QStringList out;
    QStringList names;
    for (const QString& name : table.columnNames)
        names << name;
    out << names.join(QLatin1Char('|'));
    QStringList types;
    for (const int type : table.columnTypes)
        types << QString::number(type);
    out << types.join(QLatin1Char(','));
    out << QStringLiteral("rows %1, csv %2").arg(table.getRowCount()).arg(table.csv);
    for (int row = 0; row < table.getRowCount(); ++row) {
        QStringList cells{QStringLiteral("line %1").arg(table.fileLine(row))};
        for (int column = 0; column < table.getRowLength(row); ++column) {
            const DataCell cell = table.getCell(row, column);
            cells << QStringLiteral("%1:%2:%3:%4:%5")
                         .arg(cell.type)
                         .arg(bitsOf(cell.value), bitsOf(cell.number), cell.text)
                         .arg(table.isMissing(row, column) ? 1 : 0);
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

struct Loaded
{
    bool read = false;
    QByteArray output;
    QString message;
    QStringList table;
};

Loaded loadWith(const QString& path, const ReadPlan& plan)
{
    Loaded loaded;
    DataTable table;
    table.readPlan = plan;
    loaded.output = TestSupport::captureStdout([&] { loaded.read = table.load(path); });
    loaded.message = table.lastMessage;
    loaded.table = everything(table);
    return loaded;
}

// `rows` lines of a data file whose fields are drawn from `pieces` (joined by ';', some lines
// with fewer or more fields than `width`), after the given header. Drawn alike on every run.
QByteArray dataRows(const QByteArray& header, int rows, int width,
                    const std::vector<QByteArray>& pieces, const char* lineEnd, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray out = header;
    for (int row = 0; row < rows; ++row) {
        const quint32 shape = random.bounded(40u);
        const int fields = shape == 0 ? 0 : shape == 1 ? width - 1 : shape == 2 ? width + 2 : width;
        for (int field = 0; field < fields; ++field) {
            if (field > 0)
                out += ';';
            out += pieces[random.bounded(static_cast<quint32>(pieces.size()))];
        }
        out += lineEnd;
    }
    return out;
}

} // namespace

class ChunkedReadTest : public QObject
{
    Q_OBJECT

private slots:
    void sameTable_data();
    void sameTable();
};

void ChunkedReadTest::sameTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");

    const std::vector<QByteArray> numbers{"1",  "-2.5",     "0.1",  "",      "nan", "1e39",
                                          "-0", "3.14159",  "12,5", "  7",   "x",   "0x1A",
                                          ".5", "83237124", "1e-3", "123456"};
    const std::vector<QByteArray> texts{"a", "", "Z\xC3\xBCrich", "x\ry", "\xFF\xFE", "long text"};
    std::vector<QByteArray> mixed = numbers;
    mixed.insert(mixed.end(), texts.begin(), texts.end());
    const QByteArray header = "name;a;b;c\nstring;float;percent;float\n";

    QTest::newRow("data: LF") << QStringLiteral("t.txt")
                              << dataRows(header, 3000, 4, mixed, "\n", 1);
    QTest::newRow("data: CRLF") << QStringLiteral("t.txt")
                                << dataRows(header, 3000, 4, mixed, "\r\n", 2);
    QTest::newRow("data: byte order mark")
        << QStringLiteral("t.txt") << dataRows("\xEF\xBB\xBF" + header, 2000, 4, mixed, "\n", 3);
    // the first number with more digits than a float keeps comes late, far from the first chunk
    QByteArray late = dataRows(header, 3000, 4, {"1", "2.5", "-3"}, "\n", 4);
    late += "last;83237124;1;2\n";
    late += dataRows(QByteArray(), 500, 4, {"1", "2.5"}, "\n", 5);
    QTest::newRow("data: exact numbers late") << QStringLiteral("t.txt") << late;
    QTest::newRow("data: misspelt type, names without types")
        << QStringLiteral("t.txt")
        << dataRows("a;b;c;d;e\nstring;flaot;float\n", 2000, 5, mixed, "\n", 6);
    QTest::newRow("data: last line without line feed, a last CR")
        << QStringLiteral("t.txt") << dataRows(header, 1000, 4, mixed, "\n", 7) + "z;1;2;3\r";
    QTest::newRow("data: one row") << QStringLiteral("t.txt") << header + "x;1;2;3\n";
    QTest::newRow("data: no rows") << QStringLiteral("t.txt") << header;
    QTest::newRow("data: no types") << QStringLiteral("t.txt") << bytes("a;b\nx;1\ny;2\n");

    // CSV files: quoted fields with separators, quotes and line breaks across chunk limits,
    // types that become clear late, missing values, ragged rows.
    const std::vector<QByteArray> cells{"1",          "2.5",      "",           "NA",   "\"q,1\"",
                                        "\"a\"\"b\"", "\"x\ny\"", "\"x\r\ny\"", " 7 ",  "-",
                                        "12.345",     "1,5",      "3%",         "text", "83237124"};
    const auto csvRows = [](const QByteArray& top, int rows, int width,
                            const std::vector<QByteArray>& pieces, const char* lineEnd,
                            quint32 seed) {
        QByteArray out = dataRows(top, rows, width, pieces, lineEnd, seed);
        out.replace(';', ',');
        return out;
    };
    QTest::newRow("csv: quotes across chunks")
        << QStringLiteral("t.csv") << csvRows("a,b,c,d\n", 3000, 4, cells, "\n", 11);
    QTest::newRow("csv: CRLF") << QStringLiteral("t.csv")
                               << csvRows("a,b,c,d\r\n", 3000, 4, cells, "\r\n", 12);
    QByteArray lateText = csvRows("n,v,w\n", 3000, 3, {"1", "2.5", "", "NA"}, "\n", 13);
    lateText += "x,word,1\n";
    QTest::newRow("csv: a number column turns text late") << QStringLiteral("t.csv") << lateText;
    QByteArray lateFamily = csvRows("n;v\n", 3000, 2, {"1", "1.234", "2"}, "\n", 14);
    lateFamily.replace(',', ';');
    lateFamily += "x;1,5\n";
    QTest::newRow("csv: decimal commas late, semicolons") << QStringLiteral("t.csv") << lateFamily;
    QByteArray lateThousands = csvRows("n,v\n", 3000, 2, {"1", "12", ""}, "\n", 15);
    lateThousands += "x,\"1,234\"\ny,\"2,5\"\n";
    QTest::newRow("csv: unclear commas late") << QStringLiteral("t.csv") << lateThousands;
    QTest::newRow("csv: byte order mark")
        << QStringLiteral("t.csv")
        << "\xEF\xBB\xBF" + csvRows("a,b,c,d\n", 2000, 4, cells, "\n", 16);
    QTest::newRow("csv: blank lines before the header")
        << QStringLiteral("t.csv") << "\n\n" + csvRows("a,b,c,d\n", 1000, 4, cells, "\n", 17);
    // one quoted field that holds most of the file
    QTest::newRow("csv: a quoted field over every chunk")
        << QStringLiteral("t.csv")
        << "a,b\n1,\"" + QByteArray(20000, 'x') + "\n" + QByteArray(20000, 'y') + "\"\n2,3\n";
    QTest::newRow("csv: an open quote to the end")
        << QStringLiteral("t.csv") << csvRows("a,b\n", 500, 2, {"1", "2"}, "\n", 18) + "\"3\n4,5\n";
    QTest::newRow("csv: a header only") << QStringLiteral("t.csv") << bytes("a,b,c\n");
    {
        QString text =
            QString::fromLatin1(csvRows("state,pop\n", 2000, 2, {"1", "2.5", "x"}, "\n", 19));
        QByteArray wide;
        wide.append("\xFF\xFE");
        for (const QChar c : text) {
            wide.append(char(c.unicode() & 0xFF));
            wide.append(char(c.unicode() >> 8));
        }
        QTest::newRow("csv: UTF-16") << QStringLiteral("t.csv") << wide;
    }
    QTest::newRow("csv: Latin-1") << QStringLiteral("t.csv")
                                  << csvRows("country,v\n", 2000, 2,
                                             {"C\xF4te d'Ivoire", "1", "\"S\xE3o, Tom\xE9\""}, "\n",
                                             20);
}

void ChunkedReadTest::sameTable()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);

    const QString path = TestSupport::writeTempFile(name, contents);
    const Loaded single = loadWith(path, ReadPlan::single());
    for (const size_t chunk : {size_t(1), size_t(97), size_t(4096)}) {
        const Loaded chunked = loadWith(path, ReadPlan{4, chunk});
        QCOMPARE(chunked.read, single.read);
        QCOMPARE(chunked.output, single.output);
        QCOMPARE(chunked.message, single.message);
        QCOMPARE(chunked.table.size(), single.table.size());
        for (qsizetype line = 0; line < single.table.size(); ++line)
            QCOMPARE(chunked.table[line], single.table[line]);
    }
    // and on every core, chunks as the file's size gives them
    const Loaded defaults = loadWith(path, ReadPlan{});
    QCOMPARE(defaults.table, single.table);
    QCOMPARE(defaults.output, single.output);
}

PLEXIMA_TEST_MAIN(ChunkedReadTest)
#include "tst_chunkedread.moc"
