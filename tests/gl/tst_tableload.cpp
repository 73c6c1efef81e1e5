// The loaded table as one shared snapshot, and loading on a worker thread: planes keep the
// table they were made from, a load never writes into a table a plane holds, a load can be
// stopped by the next one, and a failed load leaves the window as it was.
#include "PanelFixture.h"
#include "TestSupport.h"

#include "data/DataTable.h"
#include "data/TableLoader.h"
#include "panel/StatusLabel.h"
#include "planes/planeBar.h"
#include "planes/planePie.h"
#include "view/PlaneScene.h"

#include <QComboBox>
#include <QtTest>

class TableLoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void planesKeepTheirTable();
    void windowLoadReleasesTheOldTable();
    void backgroundLoadShowsProgress();
    void laterLoadStopsTheFirst_data();
    void laterLoadStopsTheFirst();

private:
    QString sample;
    QString large;
    QString other;
};

namespace {

// name; short; value; share — `rows` rows
QByteArray tableText(int rows, const char* firstName)
{
    QByteArray text = QByteArray(firstName) + ";short;value;share\nstring;string;float;percent\n";
    for (int r = 0; r < rows; ++r)
        text += "Row " + QByteArray::number(r) + ";R" + QByteArray::number(r) + ";" +
                QByteArray::number(r % 97 + 1) + ";" + QByteArray::number(r % 100) + "\n";
    return text;
}

} // namespace

void TableLoadTest::initTestCase()
{
    sample = QFINDTESTDATA("../examples/usa-states.txt");
    QVERIFY(!sample.isEmpty());
    // big enough that a load is still running when the next command comes
    large = TestSupport::writeTempFile(QStringLiteral("large.txt"), tableText(300000, "large"));
    other = TestSupport::writeTempFile(QStringLiteral("other.txt"), tableText(3, "other"));
}

void TableLoadTest::planesKeepTheirTable()
{
    GLWidget* view = TestSupport::makeView();
    if (!view)
        QSKIP("no OpenGL context on this machine");
    QVERIFY(view->loadData(sample));
    const std::shared_ptr<const DataTable> first = view->table;
    view->makeCurrent();
    view->scene->addPlane(PlaneKind::Bar, view->table, {0, 4}, 2, 1, -8, 0, 0);
    view->scene->addPlane(PlaneKind::Pie, view->table, {4, 5}, -3, 1, -8, 0, 0);
    planeBar* bars = view->scene->barPlanes.front();
    planePie* pie = view->scene->piePlanes.front();
    QVERIFY(TestSupport::settle(view));
    // one table for the view and both planes: no copy
    QCOMPARE(bars->table.get(), first.get());
    QCOMPARE(pie->table.get(), first.get());
    const QString label = bars->table->getCell(3, 1).text;
    const std::vector<float> sums = pie->sums;

    // A new load makes a new table; the planes go on drawing the one they were made from.
    QVERIFY(view->loadData(other));
    QVERIFY(view->table.get() != first.get());
    QCOMPARE(view->table->getRowCount(), 3);
    QCOMPARE(bars->table.get(), first.get());
    QCOMPARE(bars->table->getRowCount(), 50);
    QCOMPARE(bars->table->getCell(3, 1).text, label);
    bars->highlighted = 7;
    bars->needsRedraw = true;
    QVERIFY(TestSupport::settle(view));
    QCOMPARE(bars->anchors().size(), size_t(50));
    QCOMPARE(pie->sums, sums);

    // A failed load changes no table at all.
    QVERIFY(!view->loadData(QStringLiteral("/no/such/file.txt")));
    QCOMPARE(view->table->getRowCount(), 3);
    delete view;
}

void TableLoadTest::windowLoadReleasesTheOldTable()
{
    std::unique_ptr<Window> w = PanelFixture::makeWindow();
    if (!w)
        QSKIP("no OpenGL context on this machine");
    w->loadFile(sample);
    w->tabs->setCurrentIndex(2);
    w->addBarPlane();
    QCOMPARE(w->glWidget->scene->barPlanes.size(), size_t(1));
    std::weak_ptr<const DataTable> old = w->glWidget->table;
    w->loadFile(other);
    // the load removed every plane, and nothing holds the replaced table any more
    QCOMPARE(w->glWidget->scene->planeCount(), 0);
    QVERIFY(old.expired());
    w->addBarPlane();
    QCOMPARE(w->glWidget->scene->barPlanes.front()->table.get(), w->glWidget->table.get());
    QVERIFY(TestSupport::settle(w->glWidget));
}

void TableLoadTest::backgroundLoadShowsProgress()
{
    std::unique_ptr<Window> w = PanelFixture::makeWindow();
    if (!w)
        QSKIP("no OpenGL context on this machine");
    w->backgroundLoadBytes = 0;
    QStringList shown;
    connect(w->loader, &TableLoader::progress, this, [&] { shown << w->statusLabel->text(); });
    w->loadFile(large);
    QVERIFY(w->loadRunning());
    QVERIFY(QTest::qWaitFor([&] { return !w->loadRunning(); }, 60000));
    QVERIFY(!shown.isEmpty());
    for (const QString& line : shown)
        QVERIFY2(line.startsWith(QLatin1String("loading ")) && line.endsWith(QLatin1String(" %")),
                 qPrintable(line));
    QCOMPARE(w->statusLabel->text(), QStringLiteral("300000 rows, 4 columns"));
    QCOMPARE(w->glWidget->table->getRowCount(), 300000);
    QCOMPARE(w->barTitleBox->itemText(0), QStringLiteral("large"));
}

void TableLoadTest::laterLoadStopsTheFirst_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("rows");

    // a load that works replaces the table; the first one never arrives
    QTest::newRow("second load works")
        << QStringLiteral("other") << QStringLiteral("3 rows, 4 columns") << QStringLiteral("other")
        << 3;
    // a load that fails leaves everything as before the first one started
    QTest::newRow("second load fails")
        << QStringLiteral("missing")
        << QStringLiteral("error - no such file found! (/no/such/file.txt)")
        << QStringLiteral("state") << 50;
}

void TableLoadTest::laterLoadStopsTheFirst()
{
    QFETCH(QString, second);
    QFETCH(QString, status);
    QFETCH(QString, title);
    QFETCH(int, rows);

    std::unique_ptr<Window> w = PanelFixture::makeWindow();
    if (!w)
        QSKIP("no OpenGL context on this machine");
    w->loadFile(sample);
    w->tabs->setCurrentIndex(2);
    w->addBarPlane();
    const std::shared_ptr<const DataTable> before = w->glWidget->table;

    w->backgroundLoadBytes = 0;
    int finished = 0;
    connect(w->loader, &TableLoader::finished, this, [&] { ++finished; });
    w->loadFile(large);
    QVERIFY(w->loadRunning());
    w->loadFile(second == QLatin1String("other") ? other : QStringLiteral("/no/such/file.txt"));
    QVERIFY(QTest::qWaitFor([&] { return !w->loadRunning(); }, 60000));
    QTest::qWait(300); // a stopped load would have reported by now
    QCOMPARE(finished, second == QLatin1String("other") ? 1 : 0);

    QCOMPARE(w->statusLabel->text(), status);
    QCOMPARE(w->glWidget->table->getRowCount(), rows);
    QCOMPARE(w->barTitleBox->itemText(0), title);
    const bool kept = second != QLatin1String("other");
    QCOMPARE(w->glWidget->table.get() == before.get(), kept);
    QCOMPARE(w->glWidget->scene->barPlanes.size(), size_t(kept ? 1 : 0));
    QVERIFY(TestSupport::settle(w->glWidget));
}

PLEXIMA_TEST_MAIN(TableLoadTest)
#include "tst_tableload.moc"
