#include "common/OpenGL.h"

#include "PanelFixture.h"
#include "PlaneFixture.h"
#include "PlaneReadback.h"
#include "TestSupport.h"
#include "ViewProjection.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "interaction/HoverTips.h"
#include "links/RowPick.h"
#include "panel/GroupsTab.h"
#include "panel/HistogramTab.h"
#include "panel/StatusLabel.h"
#include "planes/planeGroups.h"
#include "planes/planeHistogram.h"
#include "view/GLWidget.h"
#include "view/PlaneRequest.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

using PlaneReadback::at;
using PlaneReadback::drawn;
using PlaneReadback::near;

namespace {

const QColor green(0, 255, 0);
const QColor yellow(255, 255, 0);

// group (text), value: one row per entry.
DataTable groupTable(const std::vector<std::pair<const char*, float>>& rows)
{
    std::vector<std::vector<DataCell>> records;
    for (const auto& [group, value] : rows)
        records.push_back({{0.0f, QString::fromLatin1(group), ColumnType::String},
                           {value, {}, ColumnType::Float}});
    DataTable table;
    table.setContent({QStringLiteral("group"), QStringLiteral("value")},
                     {ColumnType::String, ColumnType::Float}, std::move(records));
    return table;
}

// The middle of a bar's column, a little above its base, and a little below its top.
float middleOf(const BinBars& bars, int bar)
{
    return bars.barLeft(bar) + bars.barWidth() / 2;
}

bool settled(Window& w)
{
    return QTest::qWaitFor([&w] { return w.viewSettled(); }, 20000);
}

} // namespace

class BinPlanesTest : public QObject, public PlaneFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { view.reset(); }
    void histogramBars_data();
    void histogramBars();
    void groupBars();
    void pickedShare();
    void linksPicksAndHover();
    void fromTheTabs();
    void viewFileRoundTrip();
    void highlightedChecked_data();
    void highlightedChecked();
};

void BinPlanesTest::initTestCase()
{
    if (const char* reason = openView())
        QSKIP(reason);
}

void BinPlanesTest::histogramBars_data()
{
    QTest::addColumn<bool>("logAxis");
    QTest::newRow("count axis") << false;
    QTest::newRow("log axis") << true;
}

void BinPlanesTest::histogramBars()
{
    QFETCH(bool, logAxis);
    // 0 to 10 in 10 bins: 8 rows in bin 2, one in bin 7, none in bin 5
    std::vector<std::pair<const char*, float>> rows(8, {"a", 2.5f});
    rows.push_back({"b", 7.5f});
    rows.push_back({"b", 0.0f});
    rows.push_back({"b", 10.0f});
    PlaneStyle style;
    style.bins = 10;
    style.logAxis = logAxis;
    auto plane = make<planeHistogram>(groupTable(rows), {1}, style);
    QCOMPARE(plane->itemCount(), 10);
    const QImage image = drawn(*plane);
    QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    const BinBars& bars = plane->layout();
    const float base = bars.baseV();
    // green up to each bar's top, the plane's grey above it and in the empty bin
    QVERIFY(near(at(image, middleOf(bars, 2), base + 0.01f), green, 10));
    QVERIFY(near(at(image, middleOf(bars, 2), bars.topV(2) - 0.01f), green, 10));
    QVERIFY(!near(at(image, middleOf(bars, 2), bars.topV(2) + 0.02f), green, 60));
    QVERIFY(!near(at(image, middleOf(bars, 5), base + 0.01f), green, 60));
    // a bin of one row is short on a count axis of 10 and half way up a log axis of 10
    const float one = bars.topV(7) - base;
    if (logAxis)
        QVERIFY(std::fabs(one - (bars.topV(2) - base) * std::log10(2.0f) / std::log10(16.0f)) <
                0.2f);
    else
        QVERIFY(std::fabs(one - (bars.topV(2) - base) / 8.0f) < 0.002f);
    QVERIFY(near(at(image, middleOf(bars, 7), base + one / 2), green, 10));
    // the limits are written under the bars, the title over them
    QVERIFY(PlaneReadback::inkIn(image, BinBars::left - 0.02f, BinBars::bottom - 0.08f,
                                 BinBars::right, BinBars::bottom - 0.01f) > 100);
    QVERIFY(PlaneReadback::inkIn(image, BinBars::left, BinBars::top + 0.02f, 0.5f, 0.99f) > 50);
    // links end half way up each bar
    QVERIFY(std::fabs(plane->itemPoint(2).y - (base + bars.topV(2)) / 2) < 1e-6f);
}

void BinPlanesTest::groupBars()
{
    // groups in the order they appear: b sums to 6, a to -2 (below the axis), c counts one row
    PlaneStyle style;
    style.aggregate = Aggregate::Sum;
    auto plane = make<planeGroups>(groupTable({{"b", 2}, {"a", -1}, {"b", 4}, {"a", -1}, {"c", 0}}),
                                   {0, 1}, style);
    QCOMPARE(plane->itemCount(), 3);
    QCOMPARE(plane->groups().names,
             (std::vector<QString>{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    const QImage image = drawn(*plane);
    const BinBars& bars = plane->layout();
    const float base = bars.baseV();
    QVERIFY(base > BinBars::bottom + 0.05f);
    QVERIFY(near(at(image, middleOf(bars, 0), bars.topV(0) - 0.01f), green, 10));
    QVERIFY(near(at(image, middleOf(bars, 1), base - 0.01f), green, 10));
    QVERIFY(!near(at(image, middleOf(bars, 1), base + 0.02f), green, 60));
    QVERIFY(bars.topV(1) < base);
    // a count shows the rows, whatever the values
    PlaneStyle counted;
    auto counts = make<planeGroups>(groupTable({{"b", 2}, {"a", -1}, {"b", 4}}), {0}, counted);
    QCOMPARE(counts->layout().value(0), 2.0);
    QCOMPARE(counts->layout().value(1), 1.0);
    QCOMPARE(counts->describe(0), QStringLiteral("b\n2 rows"));
    QCOMPARE(plane->describe(1), QStringLiteral("a\n2 rows\nsum of value: -2"));
}

void BinPlanesTest::pickedShare()
{
    // 8 rows in bin 2: with 2 of them picked, the lower quarter of the bar is yellow
    std::vector<std::pair<const char*, float>> rows(8, {"a", 2.5f});
    rows.push_back({"b", 0.0f});
    rows.push_back({"b", 10.0f});
    PlaneStyle style;
    style.bins = 10;
    auto plane = make<planeHistogram>(groupTable(rows), {1}, style);
    plane->setPickedCounts(planeBins::countsOf(plane->rowItems(), plane->itemCount(), {0, 1}));
    const QImage image = drawn(*plane);
    const BinBars& bars = plane->layout();
    const float height = bars.topV(2) - bars.baseV();
    QVERIFY(near(at(image, middleOf(bars, 2), bars.baseV() + height * 0.2f), yellow, 10));
    QVERIFY(near(at(image, middleOf(bars, 2), bars.baseV() + height * 0.3f), green, 10));
    // a bin with no picked row stays green; no pick at all shows none
    QVERIFY(near(at(image, middleOf(bars, 0), bars.baseV() + 0.005f), green, 10));
    plane->setPickedCounts({});
    QVERIFY(plane->pickedCounts().empty());
    QVERIFY(near(at(drawn(*plane), middleOf(bars, 2), bars.baseV() + height * 0.2f), green, 10));
}

void BinPlanesTest::linksPicksAndHover()
{
    auto window = PanelFixture::makeWindow();
    QVERIFY(window);
    Window& w = *window;
    QVERIFY(w.loadFileNow(QFINDTESTDATA("../examples/usa-states.txt")));
    // a bar chart of income beside a histogram of income in bins of 500
    PlaneRequest bars;
    bars.kind = PlaneKind::Bar;
    bars.columns = {0, 5};
    bars.posX = -6;
    bars.posZ = -10;
    w.glWidget->addPlane(bars);
    PlaneRequest histogram;
    histogram.kind = PlaneKind::Histogram;
    histogram.columns = {5};
    histogram.style.bins = 8;
    histogram.posX = 2;
    histogram.posY = 1;
    histogram.posZ = -5;
    w.glWidget->addPlane(histogram);
    PlaneScene* scene = w.glWidget->scene;
    auto* plane = static_cast<planeHistogram*>(scene->plane(PlaneKind::Histogram, 0));
    QVERIFY(plane);
    QVERIFY(settled(w));
    const HistogramBins& bins = plane->bins();
    QVERIFY(bins.binCount() > 2 && bins.binCount() <= 8);

    // every row's link ends at its bin
    const std::vector<LinkPair> links = scene->linkPairs(scene->plane(PlaneKind::Bar, 0), plane);
    QCOMPARE(links.size(), std::size_t(50));
    for (const LinkPair& link : links)
        QCOMPARE(link.itemB, bins.rows.item(link.row));

    // a click on a bin picks its rows; its tool tip says how many and between which limits
    const int bin = bins.rows.item(36); // Oregon's
    const Point3 anchor = plane->itemPoint(bin);
    const QPoint onScreen =
        ViewProjection::onScreen(w.glWidget, plane, anchor.x, anchor.y).toPoint();
    const QString tip = w.hoverTips->textAt(float(onScreen.x()), float(onScreen.y()));
    QVERIFY2(tip.startsWith(QStringLiteral("%1 rows\nfrom ").arg(plane->rowCount(bin))),
             qPrintable(tip));
    QTest::mouseClick(w.glWidget, Qt::LeftButton, {}, onScreen);
    std::vector<int> expected;
    for (int r = 0; r < 50; ++r)
        if (bins.rows.item(r) == bin)
            expected.push_back(r);
    QCOMPARE(scene->pick.rows(), expected);
    QVERIFY(plane->isPicked(bin));
    QCOMPARE(plane->pickedCounts()[static_cast<std::size_t>(bin)], plane->rowCount(bin));
    QVERIFY(settled(w));
    QCOMPARE(w.statusLabel->text(), Window::pickedText(int(expected.size())));
    // the bar chart lights the same rows
    QVERIFY(scene->plane(PlaneKind::Bar, 0)->isPicked(36));
    // a click off the bins picks nothing again
    QTest::mouseClick(w.glWidget, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(scene->pick.empty());
    QVERIFY(plane->pickedCounts().empty());
}

void BinPlanesTest::fromTheTabs()
{
    auto window = PanelFixture::makeWindow();
    QVERIFY(window);
    Window& w = *window;
    QVERIFY(w.loadFileNow(QFINDTESTDATA("../examples/usa-states.txt")));
    auto* histogramTab = w.tabAs<HistogramTab>(PlaneKind::Histogram);
    auto* groupsTab = w.tabAs<GroupsTab>(PlaneKind::Groups);
    QVERIFY(histogramTab && groupsTab);
    histogramTab->valueBox->setCurrentText(QStringLiteral("murder"));
    histogramTab->binsBox->setValue(5);
    histogramTab->logBox->setChecked(true);
    histogramTab->requestAdd();
    groupsTab->groupBox->setCurrentText(QStringLiteral("state"));
    groupsTab->aggregateBox->setCurrentIndex(2);
    groupsTab->valueBox->setCurrentText(QStringLiteral("income"));
    groupsTab->requestAdd();
    PlaneScene* scene = w.glWidget->scene;
    const planeBase* histogram = scene->plane(PlaneKind::Histogram, 0);
    const auto* groups = static_cast<const planeGroups*>(scene->plane(PlaneKind::Groups, 0));
    QVERIFY(histogram && groups);
    QCOMPARE(histogram->style.bins, 5);
    QVERIFY(histogram->style.logAxis);
    QCOMPARE(groups->style.aggregate, int(Aggregate::Mean));
    QCOMPARE(groups->valueColumn(), 5);
    QCOMPARE(groups->itemCount(), 50);
    QCOMPARE(histogramTab->planeBox->count(), 1);
    QCOMPARE(groupsTab->planeBox->count(), 1);
    // a count needs no column of numbers
    groupsTab->aggregateBox->setCurrentIndex(0);
    QVERIFY(!groupsTab->valueBox->isEnabled());
    groupsTab->requestAdd();
    QCOMPARE(static_cast<const planeGroups*>(scene->plane(PlaneKind::Groups, 1))->valueColumn(),
             -1);
}

void BinPlanesTest::viewFileRoundTrip()
{
    auto original = PanelFixture::makeWindow();
    QVERIFY(original);
    Window& a = *original;
    QVERIFY(a.loadFileNow(QFINDTESTDATA("../examples/usa-states.txt")));
    PlaneRequest histogram;
    histogram.kind = PlaneKind::Histogram;
    histogram.columns = {4};
    histogram.style.bins = 12;
    histogram.style.logAxis = true;
    histogram.posX = -3;
    histogram.posZ = -9;
    histogram.rotY = 20;
    a.glWidget->addPlane(histogram);
    PlaneRequest groups;
    groups.kind = PlaneKind::Groups;
    groups.columns = {1, 4};
    groups.style.aggregate = Aggregate::Sum;
    groups.posX = 3;
    groups.posZ = -9;
    groups.rotY = -20;
    a.glWidget->addPlane(groups);
    a.glWidget->scene->plane(PlaneKind::Groups, 0)->highlighted = 4;
    QVERIFY(settled(a));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bins.plexima"));
    QString error;
    QVERIFY2(a.saveViewFile(path, &error), qPrintable(error));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    QVERIFY(text.contains("\"kind\": \"histogram\""));
    QVERIFY(text.contains("\"bins\": 12"));
    QVERIFY(text.contains("\"log\": true"));
    QVERIFY(text.contains("\"kind\": \"groups\""));
    QVERIFY(text.contains("\"aggregate\": \"sum\""));
    const QImage before = a.glWidget->renderPicture();

    auto reopened = PanelFixture::makeWindow();
    QVERIFY(reopened);
    Window& b = *reopened;
    QVERIFY2(b.openViewFile(path), qPrintable(b.statusLabel->text()));
    QVERIFY(settled(b));
    PlaneScene* scene = b.glWidget->scene;
    QVERIFY(scene->plane(PlaneKind::Histogram, 0));
    QCOMPARE(scene->plane(PlaneKind::Histogram, 0)->style, histogram.style);
    QCOMPARE(scene->plane(PlaneKind::Groups, 0)->style, groups.style);
    QCOMPARE(scene->plane(PlaneKind::Groups, 0)->highlighted, 4);
    const QImage after = b.glWidget->renderPicture();
    QVERIFY(after == before);
}

void BinPlanesTest::highlightedChecked_data()
{
    QTest::addColumn<QByteArray>("plane");
    QTest::addColumn<QString>("reason");

    // a histogram of population in at most 5 bins has 5 of them, whatever the rows
    QTest::newRow("bin past the last")
        << QByteArray(R"({"kind": "histogram", "columns": [{"index": 4, "name": "population"}],
                          "bins": 5, "position": [0, 0, -9], "rotation": [0, 0], "highlighted": 30})")
        << QStringLiteral("plane 1 (histogram): \"highlighted\" is 30, but the histogram has 5 "
                          "bins; give a bin from 0 to 4, or leave \"highlighted\" out");
    QTest::newRow("group past the last")
        << QByteArray(R"({"kind": "groups", "columns": [{"index": 0, "name": "state"}],
                          "position": [0, 0, -9], "rotation": [0, 0], "highlighted": 50})")
        << QStringLiteral("plane 1 (grouped bars): \"highlighted\" is 50, but the chart has 50 "
                          "groups; give a group from 0 to 49, or leave \"highlighted\" out");
    QTest::newRow("groups of numbers")
        << QByteArray(R"({"kind": "groups", "columns": [{"index": 4, "name": "population"}],
                          "position": [0, 0, -9], "rotation": [0, 0]})")
        << QStringLiteral("plane 1 (grouped bars) groups by column 5 (\"population\"), which is "
                          "no column of text; name a column of text to group by");
    QTest::newRow("bins of a bar chart")
        << QByteArray(R"({"kind": "bar", "columns": [{"index": 0, "name": "state"},
                          {"index": 4, "name": "population"}], "bins": 5,
                          "position": [0, 0, -9], "rotation": [0, 0]})")
        << QStringLiteral("a bar plane takes no \"bins\" or \"log\" in plane 1");
}

void BinPlanesTest::highlightedChecked()
{
    QFETCH(QByteArray, plane);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(QFINDTESTDATA("../examples/usa-states.txt"),
                        dir.filePath(QStringLiteral("usa-states.txt"))));
    const QString path = dir.filePath(QStringLiteral("refused.plexima"));
    QVERIFY(TestSupport::writeFile(
        path, QByteArray(R"({"format": "plexima view", "version": 1, "data": "usa-states.txt",
                             "planes": [)") +
                  plane + "]}"));
    auto window = PanelFixture::makeWindow();
    QVERIFY(window);
    QVERIFY(!window->openViewFile(path));
    QVERIFY2(window->statusLabel->text().contains(reason), qPrintable(window->statusLabel->text()));
    QCOMPARE(window->glWidget->scene->planeCount(), 0);
}

PLEXIMA_TEST_MAIN(BinPlanesTest)
#include "tst_binplanes.moc"
