// What the two readers of outside files make of bad input, case by case: loaded with which
// content, or refused with which line. Neither may crash, hang, or lose the table it had. Map
// anchors and pie slices built from what was read are checked here too.
#include "ResidentMemory.h"
#include "TestSupport.h"

#include "data/DataTable.h"
#include "planes/MapLayout.h"
#include "planes/PieLayout.h"
#include "planes/TargaImage.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

template <size_t N> QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Names | types | rows, cells joined by ',' and rows by '/'.
QString describe(const DataTable& table)
{
    QStringList names;
    for (const QString& n : table.columnNames)
        names << n;
    QStringList types;
    for (int t : table.columnTypes)
        types << QString::number(t);
    QStringList rows;
    for (const std::vector<DataCell>& row : TestSupport::rowsOf(table)) {
        QStringList cells;
        for (const DataCell& cell : row)
            if (cell.type == ColumnType::String)
                cells << cell.text;
            else if (cell.value == 0.0f && std::signbit(cell.value))
                cells << QStringLiteral("-0");
            else
                cells << QString::number(double(cell.value), 'g', 9);
        rows << cells.join(QLatin1Char(','));
    }
    return names.join(QLatin1Char(',')) + QLatin1Char('|') + types.join(QLatin1Char(',')) +
           QLatin1Char('|') + rows.join(QLatin1Char('/'));
}

QString describe(const TargaImage& image)
{
    if (!image.pixels)
        return QStringLiteral("refused");
    return QStringLiteral("%1x%2 %3 bits")
        .arg(image.width)
        .arg(image.height)
        .arg(image.bitsPerPixel);
}

// A 2 x 1 true-colour header; `depth` and `type` vary.
QByteArray tgaHeader(int type, int width, int height, int depth)
{
    return bytes({0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, width & 0xFF, width >> 8, height & 0xFF,
                  height >> 8, depth, 0});
}

// Map anchors from columns 2 and 3, one per row: "x,y", or "none" for a row left without one.
QString describeAnchors(const DataTable& table, std::vector<QString>& notes)
{
    QStringList out;
    for (const Point3& p : MapLayout::anchors(table, 0, 2, 3, notes))
        out << (MapLayout::hasAnchor(p) ? QStringLiteral("%1,%2").arg(double(p.x)).arg(double(p.y))
                                        : QStringLiteral("none"));
    return out.join(QLatin1Char('/'));
}

// A pie of every column but the first: each slice as "start to end, share%", or "empty".
QString describePie(const DataTable& table)
{
    std::vector<int> columns;
    for (int c = 1; c < static_cast<int>(table.columnTypes.size()); ++c)
        columns.push_back(c);
    std::vector<float> sums;
    float total = 0.0f;
    PieLayout::columnSums(table, columns, sums, total);
    const PieLayout pie(sums, total);
    if (pie.isEmpty())
        return QStringLiteral("empty");
    QStringList out;
    for (int j = 0; j < pie.sliceCount(); ++j)
        out << QStringLiteral("%1 to %2, %3%")
                   .arg(double(pie.start(j)))
                   .arg(double(pie.end(j)))
                   .arg(pie.shareText(j));
    return out.join(QLatin1Char('/'));
}

const QByteArray goodTable = bytes("a;b\nstring;float\nkept;1\n");
const QByteArray hugeLine = QByteArrayLiteral("<a 100 MB line>");
const QByteArray sparseHuge = QByteArrayLiteral("<a sparse 100 GB file>");
const QByteArray fifo = QByteArrayLiteral("<a FIFO fed a good picture>");
const QByteArray nulGiant = QByteArrayLiteral("<a 1023 MB file of NUL bytes>");
const QByteArray giantAfterJunk = QByteArrayLiteral("<1023 MB of NUL bytes after a line 2>");

// The highest resident memory of this process since the last reset, in KiB; the reset says
// whether the kernel keeps that figure anew (writing 5 to clear_refs).
bool resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

long peakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Feeds `bytes` into the FIFO at `path` as soon as some reader has it open, then stops; a reader
// that refuses the FIFO without waiting leaves nothing to feed. The writer never blocks.
class FifoFeeder
{
public:
    FifoFeeder(const QByteArray& path, const QByteArray& bytes)
        : thread([this, path, bytes] {
              while (!done) {
                  const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      // the reader may have gone again: a broken pipe is ignored
                      [[maybe_unused]] const ssize_t written =
                          ::write(fd, bytes.constData(), size_t(bytes.size()));
                      ::close(fd);
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          })
    {
    }
    ~FifoFeeder()
    {
        done = true;
        thread.join();
    }

private:
    std::atomic<bool> done{false};
    std::thread thread;
};

} // namespace

class BadInputsTest : public QObject
{
    Q_OBJECT

private slots:
    void readers_data();
    void readers();
    void refusesWhatMemoryCannotHold();
};

void BadInputsTest::readers_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("said");

    const QString data = QStringLiteral("data");
    const QString tga = QStringLiteral("tga");
    const QString map = QStringLiteral("map");
    const QString pie = QStringLiteral("pie");
    const QString junkCheck = QStringLiteral("junk");
    const QByteArray nothing;

    // Data files. One whose line 2 holds no column type is refused there, unread beyond it, and
    // the table loaded before stays.
    const QString kept = QStringLiteral("a,b|1,2|kept,1");
    const QByteArray notData = "error - not a data file: no column types on line 2\n";
    QTest::newRow("empty") << data << QByteArray() << kept << notData;
    QTest::newRow("one line") << data << bytes("a;b") << kept << notData;
    QTest::newRow("types line missing") << data << bytes("a;b\nx;1\n") << kept << notData;
    QTest::newRow("type misspelt")
        << data << bytes("a;b;c\nstring;flaot;float\nx;1;2\n") << QStringLiteral("a,b,c|1,2|x,1")
        << QByteArray("warning - line 2, field 2: \"flaot\" is no column type (string, float or "
                      "percent)\nwarning - 3 column names but only 2 column "
                      "types\nwarning - line 3 has more fields than "
                      "column types; the extra fields are left out\n");
    QTest::newRow("type words of control bytes, quoted safely")
        << data << bytes("a;b\nstring;\x1b[2J\x7f;float;;\n") << QStringLiteral("a,b|1,2|")
        << QByteArray("warning - line 2, field 2: \"?[2J?\" is no column type (string, float or "
                      "percent), nor are 2 more fields\n");
    QTest::newRow("empty data line")
        << data << bytes("a;b\nstring;float\nx;1\n\ny;2\n") << QStringLiteral("a,b|1,2|x,1//y,2")
        << QByteArray("warning - line 4 is empty\n");
    QTest::newRow("empty data line without types") << data << bytes("a\n\n\n") << kept << notData;
    QTest::newRow("more fields than types")
        << data << bytes("a;b\nstring;float\nx;1;extra\ny;2\n") << QStringLiteral("a,b|1,2|x,1/y,2")
        << QByteArray("warning - line 3 has more fields than column types; the extra fields are "
                      "left out\n");
    QTest::newRow("CRLF") << data << bytes("a;b\r\nstring;float\r\nx;1.5\r\n")
                          << QStringLiteral("a,b|1,2|x,1.5") << nothing;
    QTest::newRow("lone CR stays in the field") << data << bytes("a;b\nstring;string\nx\ry;z\n")
                                                << QStringLiteral("a,b|1,1|x\ry,z") << nothing;
    QTest::newRow("NUL byte") << data << bytes("a;b\nstring;float\nx\0y;2\n")
                              << QString::fromUtf8("a,b|1,2|x\0y,2", 13) << nothing;
    // Bytes that say they are UTF-16 are no comma table, however few follow.
    QTest::newRow("a UTF-16 byte order mark and an odd byte")
        << data << bytes("\xff\xfe,") << kept << notData;
    QTest::newRow("invalid UTF-8") << data << bytes("a;b\nstring;float\n\xff\xfe;3\n")
                                   << QStringLiteral("a,b|1,2|\uFFFD\uFFFD,3") << nothing;
    QTest::newRow("numbers") << data
                             << bytes("a;b;c;d;e;f\nfloat;float;float;float;float;float\n"
                                      "1e39;-0;nan;0x1A;.5;12,5\n")
                             << QStringLiteral("a,b,c,d,e,f|2,2,2,2,2,2|inf,-0,nan,26,0.5,12")
                             << nothing;
    QTest::newRow("100 MB line")
        << data << hugeLine << QString()
        << QByteArray("warning - line 3 has more fields than column types; the extra fields are "
                      "left out\n");
    // Refused unread: the table loaded before stays.
    QTest::newRow("sparse 100 GB file")
        << data << sparseHuge << kept
        << QStringLiteral("error - the file is 100.0 GiB (107374182400 bytes); this machine's "
                          "memory loads files up to %1\n")
               .arg(QLocale::c().formattedDataSize(DataTable::maxFileSize(), 1))
               .toUtf8();

    // CSV files: types inferred, text decoded, rows told by their line.
    const QString csv = QStringLiteral("csv");
    QTest::newRow("csv: UTF-16 with a byte order mark")
        << csv
        << bytes("\xff\xfes\0t\0a\0t\0e\0,\0p\0o\0p\0\n\0A\0l\0a\0b\0a\0m\0a\0,\0"
                 "1\0\n\0")
        << QStringLiteral("state,pop|1,2|Alabama,1") << QByteArray("text read as UTF-16\n");
    QTest::newRow("csv: UTF-16 without a byte order mark")
        << csv << bytes("s\0t\0a\0t\0e\0,\0p\0o\0p\0\n\0A\0l\0,\0001\0\n\0")
        << QStringLiteral("state,pop|1,2|Al,1") << QByteArray("text read as UTF-16\n");
    QTest::newRow("csv: Windows-1252")
        << csv << bytes("country,v\nC\xf4te d'Ivoire,1\n")
        << QString::fromUtf8("country,v|1,2|C\xc3\xb4te d'Ivoire,1")
        << QByteArray("text read as Windows-1252, not being UTF-8\n");
    QTest::newRow("csv: NA in a number column")
        << csv << bytes("day,ozone\n1,41\n2,NA\n3,\n")
        << QStringLiteral("day,ozone|2,2|1,41/2,nan/3,nan") << QByteArray("2 missing values\n");
    QTest::newRow("csv: decimal commas with semicolons")
        << csv << bytes("name;v\nA;12,5\n") << QStringLiteral("name,v|1,2|A,12.5")
        << QByteArray("decimal commas in \"v\"\n");
    QTest::newRow("csv: short row after a line break in quotes")
        << csv << bytes("a,b\n\"x\ny\",1\nz\n") << QStringLiteral("a,b|1,2|x\ny,1/z,nan")
        << QByteArray("1 missing value\nwarning - line 4 has fewer fields than the header; the "
                      "missing ones are empty\n");
    QTest::newRow("csv: no header") << csv << QByteArray() << QStringLiteral("a,b|1,2|kept,1")
                                    << QByteArray("error - the file has no header row\n");
    // A comma table named otherwise is no data file without types but a CSV file.
    QTest::newRow("comma table without type words")
        << data << bytes("state,pop\nAlabama,1\n") << QStringLiteral("state,pop|1,2|Alabama,1")
        << nothing;

    // Map anchors: a region whose x or y is no finite number stands nowhere, not at 0.
    QTest::newRow("map: anchors not finite")
        << map
        << bytes("name;short;x;y\nstring;string;float;float\nA;a;0.5;0.25\nB;b;nan;0.5\n"
                 "C;c;0.5;1e39\nD;d;-inf;inf\nE;e;0;0\n")
        << QStringLiteral("0.5,0.25/none/none/none/0,0")
        << QByteArray("skip region \"B\": its position nan, 0.5 is not a finite number\n"
                      "skip region \"C\": its position 0.5, inf is not a finite number\n"
                      "skip region \"D\": its position -inf, inf is not a finite number\n");

    // Pies: any total but 0 shares the circle out, a negative one too.
    QTest::newRow("pie: negative total")
        << pie << bytes("n;a;b\nstring;float;float\nx;-10;-40\ny;-20;-50\n")
        << QStringLiteral("0 to 90, 25%/90 to 360, 75%") << nothing;
    QTest::newRow("pie: mixed signs, negative total")
        << pie << bytes("n;a;b\nstring;float;float\nx;10;-20\n")
        << QStringLiteral("0 to -360, -100%/-360 to 360, 200%") << nothing;
    QTest::newRow("pie: total 0") << pie << bytes("n;a;b\nstring;float;float\nx;5;-5\n")
                                  << QStringLiteral("empty") << nothing;
    QTest::newRow("pie: total not finite")
        << pie << bytes("n;a;b\nstring;float;float\nx;inf;-inf\ny;nan;1\n")
        << QStringLiteral("empty") << nothing;

    // Files that are no data files at all: refused at line 2, and the window keeps its table and
    // planes.
    QTest::newRow("junk: PNG picture")
        << data << bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01") << kept << notData;
    QTest::newRow("junk: UTF-16 text")
        << data
        << bytes("\xff\xfe"
                 "a\0;\0b\0\n\0s\0t\0r\0i\0n\0g\0;\0f\0l\0o\0a\0t\0\n\0")
        << kept << notData;
    QTest::newRow("junk: a megabyte of NUL bytes")
        << data << QByteArray(1 << 20, '\0') << kept << notData;
    // Refused at line 2 without reading on: the rest of the file is never held, nor is the
    // first line decoded; the sniff for a comma table reads the start alone.
    QTest::newRow("junk: 1023 MB of NUL bytes") << data << nulGiant << kept << notData;
    QTest::newRow("junk: 1023 MB after a line 2 without types")
        << data << giantAfterJunk << kept << notData;
    QTest::newRow("junk: a real table is none") << junkCheck << goodTable << QString() << nothing;

    // Pictures.
    const QByteArray pixels2x1 = bytes({1, 2, 3, 4, 5, 6, 7, 8});
    QTest::newRow("tga: good") << tga << tgaHeader(2, 2, 1, 32) + pixels2x1
                               << QStringLiteral("2x1 32 bits") << nothing;
    QTest::newRow("tga: empty file") << tga << QByteArray() << QStringLiteral("refused") << nothing;
    for (int cut = 1; cut < 18; cut += 4)
        QTest::addRow("tga: header cut at byte %d", cut)
            << tga << tgaHeader(2, 2, 1, 32).left(cut) << QStringLiteral("refused") << nothing;
    QTest::newRow("tga: pixels cut short") << tga << tgaHeader(2, 2, 1, 32) + pixels2x1.left(5)
                                           << QStringLiteral("refused") << nothing;
    QTest::newRow("tga: absurd size") << tga << tgaHeader(2, 0xFFFF, 0xFFFF, 32) + pixels2x1
                                      << QStringLiteral("refused") << nothing;
    QTest::newRow("tga: 16 bits") << tga << tgaHeader(2, 2, 1, 16) + pixels2x1
                                  << QStringLiteral("refused") << nothing;
    QTest::newRow("tga: 64 bits") << tga << tgaHeader(2, 2, 1, 64) + pixels2x1 + pixels2x1
                                  << QStringLiteral("refused") << nothing;
    QTest::newRow("tga: run longer than the picture")
        << tga << tgaHeader(10, 2, 1, 32) + bytes({0x80 + 5, 1, 2, 3, 4})
        << QStringLiteral("refused") << nothing;
    QTest::newRow("tga: raw packet longer than the picture")
        << tga << tgaHeader(10, 2, 1, 32) + bytes({127}) + pixels2x1 + pixels2x1
        << QStringLiteral("refused") << nothing;
    // Opening a FIFO for reading waits for a writer: the reader must refuse it at once. Were it
    // to wait, the feeder would hand it a good picture and the row would see it loaded.
    QTest::newRow("tga: FIFO") << tga << fifo << QStringLiteral("refused") << nothing;
}

void BadInputsTest::readers()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    QFETCH(QByteArray, said);

    if (file == hugeLine) {
        file = QByteArrayLiteral("a;b\nstring;string\n");
        file.append(100 * 1024 * 1024, ';');
    }
    QString path;
    std::unique_ptr<FifoFeeder> feeder;
    QTemporaryDir fifoFolder;
    if (file == fifo) {
        path = fifoFolder.filePath(QStringLiteral("fifo.tga"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        std::signal(SIGPIPE, SIG_IGN);
        feeder = std::make_unique<FifoFeeder>(
            QFile::encodeName(path), tgaHeader(2, 2, 1, 32) + bytes({1, 2, 3, 4, 5, 6, 7, 8}));
    } else {
        path = TestSupport::writeTempFile(
            reader == QLatin1String("csv") ? QStringLiteral("input.csv") : QStringLiteral("input"),
            file);
    }
    if (file == nulGiant || file == giantAfterJunk) {
        QFile sparse(path);
        if (file == giantAfterJunk) {
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            sparse.write("a;b\nx;1\n");
            sparse.close();
        }
        if (!sparse.resize(qint64(1023) << 20))
            QSKIP("this file system cannot hold a sparse 1023 MB file");
    }
    if (file == sparseHuge) {
        // A hole, not a write: the file system gives the size without the bytes.
        QFile sparse(path);
        if (!sparse.resize(qint64(100) << 30))
            QSKIP("this file system cannot hold a sparse 100 GB file");
    }

    if (reader == QLatin1String("tga")) {
        TargaImage image;
        const bool loaded = image.load(QFile::encodeName(path).constData());
        QCOMPARE(describe(image), expected);
        QCOMPARE(loaded, image.pixels != nullptr);
        return;
    }

    DataTable table;
    QVERIFY(table.load(TestSupport::writeTempFile(QStringLiteral("good"), goodTable)));
    bool loaded = false;
    const bool peakKept = resetPeakMemory();
    const long before = ResidentMemory::kiB();
    const QByteArray output = TestSupport::captureStdout([&] { loaded = table.load(path); });
    if (file == nulGiant || file == giantAfterJunk) {
        // Measured while the test holds little: the refusal may take a few pieces of the file,
        // not the gigabytes reading it whole took.
        if (!peakKept)
            QSKIP("this kernel does not reset the peak of resident memory");
        const long grown = peakMemoryKiB() - before;
        QVERIFY2(grown < 64 * 1024, qPrintable(QStringLiteral("peak grew by %1 KiB").arg(grown)));
    }
    if (reader == QLatin1String("map") || reader == QLatin1String("pie")) {
        QVERIFY(loaded);
        QVERIFY(output.isEmpty());
        std::vector<QString> notes;
        const QString drawn =
            reader == QLatin1String("map") ? describeAnchors(table, notes) : describePie(table);
        QByteArray noted;
        for (const QString& note : notes)
            if (!note.isEmpty())
                noted += note.toUtf8() + '\n';
        QCOMPARE(drawn, expected);
        QCOMPARE(noted, said);
        return;
    }
    // A refusal is one error line, also kept for the window's status line.
    const bool refused = said.startsWith("error - ");
    QCOMPARE(loaded, !refused);
    QCOMPARE(output, said);
    if (refused)
        QCOMPARE(table.lastMessage.toUtf8() + '\n', said);
    if (reader == QLatin1String("junk")) {
        QCOMPARE(table.notDataFileReason(), expected);
        return;
    }
    if (file.size() > 1000000) {
        // 100 million separators: one row cut to the two typed fields.
        QCOMPARE(table.rowCount, 1);
        QCOMPARE(table.getRowLength(0), 2);
        return;
    }
    QCOMPARE(describe(table), expected);
}

// A load that cannot get the memory it needs is refused with a line, and the table it had stays.
// Run in a child process whose address space may grow only a little past what it holds.
void BadInputsTest::refusesWhatMemoryCannotHold()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer needs an unlimited address space");
#endif
    // 24 MB of one-digit cells: 12 million numbers, 48 MB as floats; written in pieces, so that
    // this process holds no large freed blocks the child could reuse
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big.csv"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a,b,c,d\n");
        const QByteArray piece = QByteArray("1,2,3,4\n").repeated(8192);
        for (int i = 0; i < (24 << 20) / piece.size(); ++i)
            QVERIFY(file.write(piece) == piece.size());
    }
    DataTable table;
    QVERIFY(table.load(TestSupport::writeTempFile(QStringLiteral("good"), goodTable)));

    std::fflush(stdout);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The limit binds only fresh pages: blocks freed earlier, and the room other threads'
        // heaps hold in reserve, are taken first, until nothing is left. Then the room of the
        // file alone is given back.
        ::mallopt(M_MMAP_THRESHOLD, 256 * 1024);
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        const auto used = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
        const rlimit limit{used + (256 << 20), used + (256 << 20)};
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(2);
        std::vector<void*> held;
        held.reserve(1 << 16);
        while (held.size() < held.capacity()) {
            void* block = std::malloc(1 << 20);
            if (!block)
                break;
            held.push_back(block);
        }
        for (size_t i = 0; i < 30 && i < held.size(); ++i)
            std::free(held[i]);
        // a load that lets the failure escape ends the child with 3, one that hangs by the alarm
        ::alarm(120);
        bool loaded = true;
        try {
            loaded = table.load(path);
        } catch (...) {
            ::_exit(3);
        }
        const bool kept =
            table.getRowCount() == 1 && table.getCell(0, 0).text == QLatin1String("kept");
        const bool said =
            table.lastMessage == QStringLiteral("error - not enough memory to load %1").arg(path);
        ::_exit(!loaded && kept && said ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), "the load ended the process");
    QCOMPARE(WEXITSTATUS(status), 0);
}

PLEXIMA_TEST_MAIN(BadInputsTest)
#include "tst_badinputs.moc"
