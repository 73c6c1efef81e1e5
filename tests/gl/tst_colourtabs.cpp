/*
 * Takes a choice made in the panel all the way to the plane it yields. Apart from the first checks
 * of the empty boxes, each test makes its own window, loads the sample, sets the boxes of a tab,
 * clicks its add button where a plane is wanted, and reads the style off the plane now in the
 * scene. The tests share only the sample's path, found once before they run, so none depends on
 * what another chose.
 */
#include "TestSupport.h"

#include "PanelFixture.h"
#include "common/SceneTypes.h"
#include "panel/BarTab.h"
#include "panel/ColourChooser.h"
#include "panel/MapTab.h"
#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "view/PlaneScene.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using PanelFixture::entries;
using PanelFixture::makeWindow;

// The choosers of colour, order and count on the landscape and bar chart tabs, used through the
// window as a user does.
class ColourTabsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void choosersOfferNumbers();
    void mapColouredFromItsTab();
    void barsColouredSortedAndCounted();
    void nothingChosenIsTheOldPlane();
    void panelKeepsItsWidth();

private:
    QString sample;
};

void ColourTabsTest::initTestCase()
{
    sample = QFINDTESTDATA("../examples/usa-states.txt");
    // A failure here stops the whole run, so no test goes on to load an empty path.
    QVERIFY(!sample.isEmpty());
}

void ColourTabsTest::choosersOfferNumbers()
{
    auto window = makeWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    // QSKIP returns from the test, so this line is reached only with a window.
    Window& w = *window;
    // before a load, "none" alone
    QCOMPARE(entries(w.landTab->colourBox), QStringList{QStringLiteral("none")});
    QCOMPARE(entries(w.barTab->colourBox), QStringList{QStringLiteral("none")});
    // The outer parentheses keep the commas of the list from being read as further arguments of
    // the macro.
    QCOMPARE(entries(w.barTab->sortBox),
             (QStringList{QStringLiteral("as in the file"), QStringLiteral("ascending"),
                          QStringLiteral("descending")}));
    QVERIFY(w.barTab->countEdit->text().isEmpty());

    w.loadFile(sample);
    // "none" first and chosen, then every column of numbers the choosers offer
    const QStringList numbers{
        QStringLiteral("none"),       QStringLiteral("population"), QStringLiteral("income"),
        QStringLiteral("illiteracy"), QStringLiteral("life exp"),   QStringLiteral("murder"),
        QStringLiteral("hs grad"),    QStringLiteral("frost"),      QStringLiteral("area")};
    // The lists are compared entry by entry, so the order of the columns counts as well as their
    // names.
    QCOMPARE(entries(w.landTab->colourBox), numbers);
    QCOMPARE(entries(w.barTab->colourBox), numbers);
    QCOMPARE(w.landTab->colourBox->currentIndex(), 0);
    // a second load offers the new table's columns, not both
    w.loadFile(sample);
    QCOMPARE(entries(w.landTab->colourBox), numbers);
}

void ColourTabsTest::mapColouredFromItsTab()
{
    auto window = makeWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& w = *window;
    w.loadFile(sample);
    // On a box that is not editable, a text matching no entry leaves the choice as it was, so a
    // misspelt column shows only in the checks after the click.
    w.landTab->colourBox->setCurrentText(QStringLiteral("life exp"));
    QTest::mouseClick(w.landTab->addButton, Qt::LeftButton);
    PlaneScene* scene = w.glWidget->scene;
    // QCOMPARE returns on failure, so front() is not reached with an empty list.
    QCOMPARE(scene->mapPlanes.size(), size_t(1));
    // The style keeps the column's number in the table, not its place in the box: "life exp" is
    // entry 4 of the box and column 7.
    QCOMPARE(scene->mapPlanes.front()->style.colourColumn, 7);
    QVERIFY(scene->mapPlanes.front()->colours.hasValues());
}

void ColourTabsTest::barsColouredSortedAndCounted()
{
    auto window = makeWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& w = *window;
    w.loadFile(sample);
    BarTab* tab = w.barTab;
    tab->titleBox->setCurrentText(QStringLiteral("state"));
    tab->sourceBox->setCurrentText(QStringLiteral("population"));
    tab->colourBox->setCurrentText(QStringLiteral("income"));
    tab->sortBox->setCurrentText(QStringLiteral("descending"));
    tab->showBox->setCurrentText(QStringLiteral("bottom"));
    // Typed key by key, the text passes through the field's own input handling, which setText
    // would go round.
    QTest::keyClicks(tab->countEdit, QStringLiteral("5"));
    QTest::mouseClick(tab->addButton, Qt::LeftButton);

    PlaneScene* scene = w.glWidget->scene;
    QCOMPARE(scene->barPlanes.size(), size_t(1));
    const planeBar* bars = scene->barPlanes.front();
    QCOMPARE(bars->style.colourColumn, 5);
    QCOMPARE(bars->style.sort, int(BarSort::Descending));
    QCOMPARE(bars->style.showCount, 5);
    QVERIFY(bars->style.showBottom);
    // five bars, the least populous state (Alaska, row 1) at the right
    int shown = 0;
    // Items are numbered by table row, whatever the sort order, and a row left out of the chart
    // has NaN as its x.
    for (int row = 0; row < bars->itemCount(); ++row)
        shown += std::isnan(bars->itemPoint(row).x) ? 0 : 1;
    QCOMPARE(shown, 5);
    // A comparison with NaN is false, so hidden rows must be passed over. Were Alaska itself
    // hidden, the comparison would fail for any bar shown, so this also proves it is among the
    // five.
    for (int row = 0; row < bars->itemCount(); ++row)
        if (row != 1 && !std::isnan(bars->itemPoint(row).x))
            QVERIFY(bars->itemPoint(row).x < bars->itemPoint(1).x);
}

void ColourTabsTest::nothingChosenIsTheOldPlane()
{
    auto window = makeWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& w = *window;
    w.loadFile(sample);
    QTest::mouseClick(w.landTab->addButton, Qt::LeftButton);
    w.barTab->titleBox->setCurrentText(QStringLiteral("state"));
    w.barTab->sourceBox->setCurrentText(QStringLiteral("population"));
    QTest::mouseClick(w.barTab->addButton, Qt::LeftButton);
    PlaneScene* scene = w.glWidget->scene;
    QVERIFY(scene->mapPlanes.front()->style.isDefault());
    QVERIFY(scene->barPlanes.front()->style.isDefault());
    // 0 is the name OpenGL never gives a generated texture, so it stands for a map without a fill.
    QCOMPARE(scene->mapPlanes.front()->fillTexture, 0u);
}

void ColourTabsTest::panelKeepsItsWidth()
{
    auto window = makeWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& w = *window;
    // Loaded first, because the column names now in the boxes can make the pages wider.
    w.loadFile(sample);
    // The casts give both pages one pointer type, without which the braced list has no type to
    // deduce.
    for (QWidget* page : {static_cast<QWidget*>(w.landTab), static_cast<QWidget*>(w.barTab)}) {
        w.tabs->setCurrentWidget(page);
        // The least width the page asks for is checked apart from the width the tabs really have,
        // and a failure prints the number.
        QVERIFY2(page->minimumSizeHint().width() <= 325,
                 qPrintable(QString::number(page->minimumSizeHint().width())));
        QVERIFY(w.tabs->width() <= 325);
    }
}

PLEXIMA_TEST_MAIN(ColourTabsTest)
#include "tst_colourtabs.moc"
