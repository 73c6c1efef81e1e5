// How a map plane's region pictures are read: each file once, shared by every row naming it, and
// all of them together within a budget of pixels that a hostile picture cannot pass.
#include "TargaFiles.h"
#include "TestSupport.h"

#include "planes/RegionPictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

using TargaFiles::plain;
using TargaFiles::runs;

// "a b a" as a list of names.
QStringList names(const char* spaced)
{
    return QString::fromLatin1(spaced).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

class RegionPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void budgetFor_data();
    void budgetFor();
    void sharedAndBounded_data();
    void sharedAndBounded();

private:
    QTemporaryDir folder;
};

void RegionPicturesTest::initTestCase()
{
    QVERIFY(folder.isValid());
    const auto write = [this](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QVERIFY(write("a.tga", plain(100, 100)));   // 10,000 pixels
    QVERIFY(write("b.tga", plain(50, 50)));     // 2,500
    QVERIFY(write("big.tga", plain(200, 200))); // 40,000
    // 4 KB of file, 64 MiB of pixels
    QVERIFY(write("bomb.tga", runs(4096, 4096)));
    QCOMPARE(
        ::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("fifo.tga"))).constData(), 0600),
        0);
}

void RegionPicturesTest::budgetFor_data()
{
    QTest::addColumn<qint64>("mapPixels");
    QTest::addColumn<qint64>("budget");
    QTest::newRow("the plane's size") << qint64(1024 * 768) << qint64(4 * 1024 * 768);
    QTest::newRow("a larger map") << qint64(2048 * 1536) << qint64(4 * 2048 * 1536);
    QTest::newRow("a tiny map leaves the plane's size") << qint64(48) << qint64(4 * 1024 * 768);
    QTest::newRow("no map") << qint64(0) << qint64(4 * 1024 * 768);
}

void RegionPicturesTest::budgetFor()
{
    QFETCH(qint64, mapPixels);
    QFETCH(qint64, budget);
    QCOMPARE(qint64(RegionPictures::budgetFor(mapPixels)), budget);
}

void RegionPicturesTest::sharedAndBounded_data()
{
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<QStringList>("rows");        // the file each row names
    QTest::addColumn<QList<int>>("pictureOfRow"); // the picture each row gets, -1 for none
    QTest::addColumn<QList<int>>("widths");       // of each row's picture; 0 for none
    QTest::addColumn<QStringList>("refused");     // files refused for the budget, in order
    QTest::addColumn<qint64>("kept");

    const qint64 plenty = 1000000;
    QTest::newRow("rows naming one picture share it")
        << plenty << names("a a b a b") << QList<int>{0, 0, 1, 0, 1}
        << QList<int>{100, 100, 50, 100, 50} << QStringList() << qint64(12500);
    QTest::newRow("a picture past the budget is refused, later ones still fit")
        << qint64(20000) << names("a big b big") << QList<int>{0, -1, 1, -1}
        << QList<int>{100, 0, 50, 0} << names("big") << qint64(12500);
    QTest::newRow("exactly the budget fits")
        << qint64(12500) << names("b a") << QList<int>{0, 1} << QList<int>{50, 100} << QStringList()
        << qint64(12500);
    QTest::newRow("a run-length bomb is refused from its header")
        << qint64(RegionPictures::budgetFor(1024 * 768)) << names("bomb a bomb")
        << QList<int>{-1, 0, -1} << QList<int>{0, 100, 0} << names("bomb") << qint64(10000);
    QTest::newRow("missing file and FIFO: no picture, no refusal, no wait")
        << plenty << names("missing fifo missing") << QList<int>{-1, -1, -1} << QList<int>{0, 0, 0}
        << QStringList() << qint64(0);
}

void RegionPicturesTest::sharedAndBounded()
{
    QFETCH(qint64, budget);
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, pictureOfRow);
    QFETCH(QList<int>, widths);
    QFETCH(QStringList, refused);
    QFETCH(qint64, kept);

    RegionPictures pictures(budget);
    QStringList refusedNow;
    QStringList firstTimes;
    for (int row = 0; row < rows.size(); ++row) {
        const QString name = rows[row] + QStringLiteral(".tga");
        const RegionPictures::Lookup found =
            pictures.find(name, QFile::encodeName(folder.filePath(name)));
        QCOMPARE(found.slot, pictureOfRow[row]);
        QCOMPARE(int(pictures.image(found.slot).width), widths[row]);
        if (found.first)
            firstTimes << rows[row];
        if (!found.refusal.isEmpty()) {
            refusedNow << rows[row];
            QVERIFY2(found.refusal.contains(name), qPrintable(found.refusal));
            QVERIFY(!found.refusal.contains(QLatin1Char('\n')));
        }
    }
    // Every file is read once, whatever came of it; only the pictures read are kept.
    QStringList distinct = rows;
    distinct.removeDuplicates();
    QCOMPARE(firstTimes, distinct);
    const QSet<int> keptSlots = QSet<int>(pictureOfRow.begin(), pictureOfRow.end()) - QSet<int>{-1};
    QCOMPARE(pictures.count(), int(keptSlots.size()));
    QCOMPARE(refusedNow, refused);
    QCOMPARE(qint64(pictures.pixelsKept()), kept);
    QVERIFY(pictures.pixelsKept() <= pictures.budget);

    // Forgetting the names keeps every picture where the rows found it.
    pictures.forgetNames();
    QCOMPARE(pictures.count(), int(keptSlots.size()));
    for (int row = 0; row < rows.size(); ++row)
        QCOMPARE(int(pictures.image(pictureOfRow[row]).width), widths[row]);
}

PLEXIMA_TEST_MAIN(RegionPicturesTest)
#include "tst_regionpictures.moc"
