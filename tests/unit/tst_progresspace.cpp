// How often a long load reports its progress: the first report at once, then at most one per
// interval, so the window is not kept repainting its status line for the whole load.
#include "TestSupport.h"

#include "data/DataTable.h"
#include "data/ProgressPace.h"
#include "data/TableLoader.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

class ProgressPaceTest : public QObject
{
    Q_OBJECT

private slots:
    void pace_data();
    void pace();
    void loaderPacesItsReports_data();
    void loaderPacesItsReports();
};

void ProgressPaceTest::pace_data()
{
    QTest::addColumn<int>("intervalMs");
    // when reports are made, in milliseconds after the first, and which of them go out
    QTest::addColumn<QList<int>>("asked");
    QTest::addColumn<QList<bool>>("sent");

    QTest::newRow("the first goes out at once") << 250 << QList<int>{0} << QList<bool>{true};
    QTest::newRow("held back inside the interval")
        << 250 << QList<int>{0, 10, 249} << QList<bool>{true, false, false};
    QTest::newRow("out again once the interval has passed")
        << 250 << QList<int>{0, 249, 250, 400, 499, 500}
        << QList<bool>{true, false, true, false, false, true};
    // a report held back does not restart the interval
    QTest::newRow("counted from the last one sent")
        << 250 << QList<int>{0, 200, 300, 450, 550} << QList<bool>{true, false, true, false, true};
    QTest::newRow("after a long pause") << 250 << QList<int>{0, 100000} << QList<bool>{true, true};
    QTest::newRow("no interval: every report")
        << 0 << QList<int>{0, 0, 1} << QList<bool>{true, true, true};
}

void ProgressPaceTest::pace()
{
    QFETCH(int, intervalMs);
    QFETCH(QList<int>, asked);
    QFETCH(QList<bool>, sent);

    ProgressPace pace{std::chrono::milliseconds(intervalMs)};
    const ProgressPace::Clock::time_point start = ProgressPace::Clock::now();
    QList<bool> result;
    for (int ms : asked)
        result << pace.due(start + std::chrono::milliseconds(ms));
    QCOMPARE(result, sent);
}

void ProgressPaceTest::loaderPacesItsReports_data()
{
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<bool>("onlyTheFirst");

    // every percent the reader passes goes out
    QTest::newRow("no interval") << 0 << false;
    // a load far shorter than the interval says 0 % and then only that it is done
    QTest::newRow("an hour") << 3600 * 1000 << true;
}

void ProgressPaceTest::loaderPacesItsReports()
{
    QFETCH(int, intervalMs);
    QFETCH(bool, onlyTheFirst);

    QByteArray text = "name;value\nstring;float\n";
    const int rows = 100000;
    for (int r = 0; r < rows; ++r)
        text += "Row " + QByteArray::number(r) + ";" + QByteArray::number(r % 97) + "\n";
    const QString path = TestSupport::writeTempFile(QStringLiteral("paced.txt"), text);

    TableLoader loader;
    loader.progressInterval = std::chrono::milliseconds(intervalMs);
    QList<int> percents;
    connect(&loader, &TableLoader::progress, this, [&](int percent) { percents << percent; });
    std::shared_ptr<DataTable> table;
    bool read = false;
    connect(&loader, &TableLoader::finished, this, [&](std::shared_ptr<DataTable> loaded, bool ok) {
        table = std::move(loaded);
        read = ok;
    });
    loader.start(path);
    QVERIFY(QTest::qWaitFor([&] { return table != nullptr; }, 60000));

    // held-back reports change nothing in the table
    QVERIFY(read);
    QCOMPARE(table->getRowCount(), rows);
    QCOMPARE(table->getCell(rows - 1, 0).text, QStringLiteral("Row %1").arg(rows - 1));

    QVERIFY(!percents.isEmpty());
    QCOMPARE(percents.front(), 0);
    if (onlyTheFirst) {
        QCOMPARE(percents.size(), 1);
    } else {
        QVERIFY2(percents.size() > 2, qPrintable(QString::number(percents.size())));
        for (int i = 1; i < percents.size(); ++i)
            QVERIFY(percents[i] > percents[i - 1] && percents[i] <= 100);
    }
}

PLEXIMA_TEST_MAIN(ProgressPaceTest)
#include "tst_progresspace.moc"
