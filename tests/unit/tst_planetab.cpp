#include "TestSupport.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "panel/BarTab.h"
#include "panel/MapTab.h"
#include "panel/PieTab.h"
#include "view/PlaneRequest.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// A tab with three choosers, as a kind with more columns to choose has.
class ThreeChooserTab : public PlaneTab
{
public:
    // The boxes must exist before the base calls below, since addChoosers puts them into the grid.
    // The calls stand in this body because a virtual call made while PlaneTab itself is under
    // construction would not reach the override here.
    explicit ThreeChooserTab(const Point3& proposal) : PlaneTab(PlaneKind::Map)
    {
        for (QComboBox*& box : boxes)
            box = new QComboBox;
        createCommonWidgets();
        build(proposal);
    }
    QComboBox* boxes[3] = {};

protected:
    int addChoosers(QGridLayout* grid) override
    {
        for (int i = 0; i < 3; ++i)
            grid->addWidget(boxes[i], i, 0, 1, 4);
        return 3;
    }
};

// The row of the "add new plane" grid that holds `widget`.
int gridRow(const PlaneTab& tab, QWidget* widget)
{
    auto* grid = qobject_cast<QGridLayout*>(tab.findChild<QGroupBox*>()->layout());
    int row = -1, column = -1, rows = 0, columns = 0;
    // indexOf gives -1 for a widget outside the grid; row then keeps its -1, which no test
    // expects.
    grid->getItemPosition(grid->indexOf(widget), &row, &column, &rows, &columns);
    return row;
}

const Point3 start{-2.0f, 4.0f, -10.0f};

} // namespace

// What every plane tab shares, whatever its kind adds.
class PlaneTabTest : public QObject
{
    Q_OBJECT

private slots:
    void placementBelowTheChoosers_data();
    void placementBelowTheChoosers();
    void requestCarriesColumnsAndPlacement();
    void refusalInsteadOfRequest();
    void entriesNumberedOnwards();
    void greyedWhileNothingToDo();
};

void PlaneTabTest::placementBelowTheChoosers_data()
{
    QTest::addColumn<std::shared_ptr<PlaneTab>>("tab");
    QTest::addColumn<int>("firstRow");
    // The fields start at row 2 at the earliest, below however many chooser rows a tab has (the
    // map's colour, scale, classes and dots; the bar chart's title, source, colour, sort, count
    // and label, and the line that says how many bars a large table shows).
    QTest::newRow("map") << std::shared_ptr<PlaneTab>(new MapTab(start)) << 4;
    QTest::newRow("bar") << std::shared_ptr<PlaneTab>(new BarTab(start)) << 7;
    QTest::newRow("pie") << std::shared_ptr<PlaneTab>(new PieTab(start)) << 2;
    QTest::newRow("three choosers") << std::shared_ptr<PlaneTab>(new ThreeChooserTab(start)) << 3;
}

void PlaneTabTest::placementBelowTheChoosers()
{
    QFETCH(std::shared_ptr<PlaneTab>, tab);
    QFETCH(int, firstRow);
    QCOMPARE(gridRow(*tab, tab->posX), firstRow);
    // Counted from posX: the bar tab has rotY at row 5 + 4 = 9 and the button right below it at
    // 10.
    QCOMPARE(gridRow(*tab, tab->rotY), firstRow + 4);
    QCOMPARE(gridRow(*tab, tab->addButton), firstRow + 5);
    QCOMPARE(tab->posX->text(), QStringLiteral("-2"));
    QCOMPARE(tab->posZ->text(), QStringLiteral("-10"));
    // The proposal holds only a position; 30 is the angle the tab itself starts with.
    QCOMPARE(tab->rotY->text(), QStringLiteral("30"));
}

void PlaneTabTest::requestCarriesColumnsAndPlacement()
{
    PieTab tab(start);
    const std::vector<OfferedColumn> columns{{4, QStringLiteral("size"), ColumnType::Float},
                                             {5, QStringLiteral("share"), ColumnType::Percent},
                                             {0, QStringLiteral("region"), ColumnType::String}};
    tab.offerColumns(columns, false);
    // The String column is left out, so index 0 is size (column 4) and index 1 is share (column
    // 5).
    QCOMPARE(tab.titleBox->count(), 2);
    tab.titleBox->setCurrentIndex(1);
    tab.addColumn();
    tab.titleBox->setCurrentIndex(0);
    tab.addColumn();
    tab.posX->setText(QStringLiteral("1.9"));
    tab.rotX->setText(QStringLiteral("-0.5"));

    std::vector<PlaneRequest> added;
    connect(&tab, &PlaneTab::addRequested, this,
            [&added](const PlaneRequest& r) { added.push_back(r); });
    tab.addButton->click();
    QCOMPARE(added.size(), size_t(1));
    const PlaneRequest request = added.front();
    QCOMPARE(request.kind, int(PlaneKind::Pie));
    // Column numbers of the table, in the order they were added, not positions in titleBox.
    QCOMPARE(request.columns, (std::vector<int>{5, 4}));
    // Fractions are cut towards zero: 1.9 gives 1 and -0.5 gives 0, where rounding down would give
    // -1. posY and rotY were not edited.
    QCOMPARE(request.posX, 1);
    QCOMPARE(request.posY, 4);
    QCOMPARE(request.rotX, 0);
    QCOMPARE(request.rotY, 30);
}

void PlaneTabTest::refusalInsteadOfRequest()
{
    BarTab tab(start);
    int added = 0;
    connect(&tab, &PlaneTab::addRequested, this, [&added] { ++added; });
    QSignalSpy refused(&tab, &PlaneTab::refused);
    // Called directly, since click() does nothing on a disabled button and no refusal could then
    // be seen.
    tab.requestAdd();
    QCOMPARE(added, 0);
    QCOMPARE(refused.count(), 1);
    QVERIFY(refused.at(0).at(0).toString().startsWith(
        QStringLiteral("cannot add bar chart plane: choose")));
}

void PlaneTabTest::entriesNumberedOnwards()
{
    MapTab tab(start);
    QSignalSpy removed(&tab, &PlaneTab::removeRequested);
    tab.removeButton->click();
    QCOMPARE(removed.count(), 0);
    tab.listPlane();
    tab.listPlane();
    tab.planeBox->setCurrentIndex(1);
    tab.requestRemove();
    QCOMPARE(removed.count(), 1);
    // The signal carries the entry's zero-based index in planeBox, not the number in its text.
    QCOMPARE(removed.at(0).at(0).toInt(), 1);
    tab.planeBox->removeItem(1);
    tab.listPlane();
    QCOMPARE(tab.planeBox->itemText(0), QStringLiteral("map: 1"));
    // A number is not used again: one entry was left, yet the new one is 3, not 2.
    QCOMPARE(tab.planeBox->itemText(1), QStringLiteral("map: 3"));
}

void PlaneTabTest::greyedWhileNothingToDo()
{
    PieTab tab(start);
    QVERIFY(!tab.addButton->isEnabled());
    QVERIFY(!tab.animateButton->isEnabled());
    tab.offerColumns({{4, QStringLiteral("size"), ColumnType::Float}}, false);
    tab.addColumn();
    QVERIFY(tab.addButton->isEnabled());
    tab.listPlane();
    QVERIFY(tab.removeButton->isEnabled());
    QVERIFY(tab.animateButton->isEnabled());
    // Flat: only the 2D/3D button works, whatever the lists hold.
    tab.setLocked(true);
    QVERIFY(!tab.addButton->isEnabled());
    QVERIFY(!tab.removeButton->isEnabled());
    QVERIFY(!tab.planeBox->isEnabled());
    QVERIFY(tab.animateButton->isEnabled());
    // A change to the chosen columns must not enable the button again while the tab is locked.
    tab.addColumn();
    QVERIFY(!tab.addButton->isEnabled());
    tab.setLocked(false);
    // The lock discards nothing: the chosen columns and the listed plane still count, so unlocking
    // alone is enough.
    QVERIFY(tab.addButton->isEnabled());
    QVERIFY(tab.planeBox->isEnabled());
}

PLEXIMA_TEST_MAIN(PlaneTabTest)
#include "tst_planetab.moc"
