/*
 * Builds the panel pages for map, bar and pie planes. Each create method makes a page's widgets,
 * records them with their kind and counter in a PlaneTabWidgets, copies the pointers into the
 * window's named members and hands the record to buildPlaneTab, which stores it in planeTabs, lays
 * out the page and connects its buttons. Afterwards planeTabs and the named members point at the
 * same widgets, so both must change together. The position fields start from nextPlanePos, and
 * showProposal writes it into them again. connectCommandStates reads planeTabs and the bar
 * choosers, so it must run after these pages are built.
 */
#include "app/Window.h"

#include "common/SceneTypes.h"
#include "panel/PanelNumbers.h"
#include "panel/PlacementValidator.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The widgets every plane tab has, created in the order the tabs share.
PlaneTabWidgets createCommonWidgets(PlaneTabWidgets w)
{
    // None of these has a parent yet; the layouts in buildPlaneTab give them one.
    w.planeBox = new QComboBox;
    w.animateButton = new QPushButton(Window::tr("to2D"));
    w.addButton = new QPushButton(Window::tr("add plane"));
    w.removeButton = new QPushButton(Window::tr("remove"));
    w.posX = new QLineEdit;
    w.posY = new QLineEdit;
    w.posZ = new QLineEdit;
    w.rotX = new QLineEdit;
    w.rotY = new QLineEdit;
    return w;
}

} // namespace

void Window::createLandTab()
{
    PlaneTabWidgets w;
    w.page = new QWidget;
    // The record is passed by value and handed back, so the page set above is kept, and without
    // the assignment the new widgets would be lost.
    w = createCommonWidgets(w);
    w.kind = PlaneKind::Map;
    // A pointer to the window's own count, so the copy stored in planeTabs still refers to the
    // same number.
    w.counter = &mapCount;

    landPage = w.page;
    landPlaneBox = w.planeBox;
    landAnimateButton = w.animateButton;
    landAddButton = w.addButton;
    landRemoveButton = w.removeButton;
    landPosX = w.posX;
    landPosY = w.posY;
    landPosZ = w.posZ;
    landRotX = w.rotX;
    landRotY = w.rotY;
    buildPlaneTab(w);
}

// Sets no columnList, unlike the pie tab: updateCommandStates looks at the title and source
// choosers itself and disables the add button when either is empty.
void Window::createBarTab()
{
    PlaneTabWidgets w;
    w.page = new QWidget;
    w.titleBox = new QComboBox;
    w.sourceBox = new QComboBox;
    w = createCommonWidgets(w);
    w.kind = PlaneKind::Bar;
    w.counter = &barCount;

    barPage = w.page;
    barTitleBox = w.titleBox;
    barSourceBox = w.sourceBox;
    barPlaneBox = w.planeBox;
    barAnimateButton = w.animateButton;
    barAddButton = w.addButton;
    barRemoveButton = w.removeButton;
    barPosX = w.posX;
    barPosY = w.posY;
    barPosZ = w.posZ;
    barRotX = w.rotX;
    barRotY = w.rotY;
    buildPlaneTab(w);
}

void Window::createPieTab()
{
    PlaneTabWidgets w;
    w.page = new QWidget;
    w.titleBox = new QComboBox;
    w.sourceBox = new QComboBox;
    w = createCommonWidgets(w);
    w.kind = PlaneKind::Pie;
    w.counter = &pieCount;
    // Makes updateCommandStates grey the add button while sourceBox is empty; one entry is enough
    // unless the tab is locked. It must be set before buildPlaneTab, which stores a copy of the
    // record.
    w.columnList = w.sourceBox;

    piePage = w.page;
    pieTitleBox = w.titleBox;
    pieSourceBox = w.sourceBox;
    piePlaneBox = w.planeBox;
    pieAnimateButton = w.animateButton;
    pieAddButton = w.addButton;
    pieRemoveButton = w.removeButton;
    piePosX = w.posX;
    piePosY = w.posY;
    piePosZ = w.posZ;
    pieRotX = w.rotX;
    pieRotY = w.rotY;
    buildPlaneTab(w);
}

// Expects a complete record, with nextPlanePos already set. The page is filled here but not added
// to the tab bar.
void Window::buildPlaneTab(PlaneTabWidgets w)
{
    // Stores a copy, so a field of w changed below this line would not reach planeTabs. Building
    // the same kind twice would replace the first entry.
    planeTabs[w.kind] = w;
    auto* pageLayout = new QVBoxLayout;

    // These stay null except on the pie tab, so only the pie branches below may use them.
    QPushButton* addColumnButton = nullptr;
    QPushButton* removeColumnButton = nullptr;
    if (w.kind == PlaneKind::Pie) {
        addColumnButton = new QPushButton(tr(">>"));
        addColumnButton->setMaximumWidth(40);
        removeColumnButton = new QPushButton(tr("x"));
        removeColumnButton->setMaximumWidth(40);
    }

    auto* posXLabel = new QLabel(tr("postion x:"));
    auto* posYLabel = new QLabel(tr("position y:"));
    auto* posZLabel = new QLabel(tr("position z:"));
    auto* rotXLabel = new QLabel(tr("rotation x:"));
    auto* rotYLabel = new QLabel(tr("rotation y:"));

    for (QLineEdit* edit : {w.posX, w.posY, w.posZ, w.rotX, w.rotY})
        edit->setMinimumWidth(30);
    // A number that would put the plane out of sight cannot be typed.
    for (QLineEdit* edit : {w.posX, w.posY, w.posZ})
        edit->setValidator(new PlacementValidator(PanelNumbers::positionLimit, edit));
    // The edit is the validator's parent and deletes it along with itself.
    for (QLineEdit* edit : {w.rotX, w.rotY})
        edit->setValidator(new PlacementValidator(PanelNumbers::rotationLimit, edit));
    w.posX->setText(PanelNumbers::proposal(nextPlanePos.x));
    w.posY->setText(PanelNumbers::proposal(nextPlanePos.y));
    w.posZ->setText(PanelNumbers::proposal(nextPlanePos.z));
    // The starting rotation is set only here; showProposal leaves both rotation fields alone, so a
    // typed angle survives a load.
    w.rotX->setText(QStringLiteral("0"));
    w.rotY->setText(QStringLiteral("30"));

    auto* addBox = new QGroupBox(tr("add new plane"));
    auto* addGrid = new QGridLayout;
    w.addButton->setMaximumWidth(100);

    // The choosers take grid rows 0 and 1. The map has none and leaves those rows empty, so the
    // shared fields can start at row 2 on every tab.
    if (w.kind == PlaneKind::Bar) {
        auto* titleLabel = new QLabel(tr("title"));
        titleLabel->setMaximumWidth(50);
        auto* sourceLabel = new QLabel(tr("source"));
        sourceLabel->setMaximumWidth(50);
        w.titleBox->setMaximumWidth(115);
        w.sourceBox->setMaximumWidth(115);
        addGrid->addWidget(titleLabel, 0, 0, 1, 3);
        addGrid->addWidget(w.titleBox, 0, 3, 1, 1);
        addGrid->addWidget(sourceLabel, 1, 0, 1, 3);
        addGrid->addWidget(w.sourceBox, 1, 3, 1, 1);
    } else if (w.kind == PlaneKind::Pie) {
        w.titleBox->setMinimumWidth(135);
        w.sourceBox->setMinimumWidth(135);
        addGrid->addWidget(w.titleBox, 0, 0, 1, 3);
        addGrid->addWidget(addColumnButton, 0, 3, 1, 1);
        addGrid->addWidget(w.sourceBox, 1, 0, 1, 3);
        addGrid->addWidget(removeColumnButton, 1, 3, 1, 1);
    }

    addGrid->addWidget(posXLabel, 2, 0, 1, 3);
    addGrid->addWidget(w.posX, 2, 3, 1, 1);
    addGrid->addWidget(posYLabel, 3, 0, 1, 3);
    addGrid->addWidget(w.posY, 3, 3, 1, 1);
    addGrid->addWidget(posZLabel, 4, 0, 1, 3);
    addGrid->addWidget(w.posZ, 4, 3, 1, 1);
    addGrid->addWidget(rotXLabel, 5, 0, 1, 3);
    addGrid->addWidget(w.rotX, 5, 3, 1, 1);
    addGrid->addWidget(rotYLabel, 6, 0, 1, 3);
    addGrid->addWidget(w.rotY, 6, 3, 1, 1);
    addGrid->addWidget(w.addButton, 7, 2, 1, 1);
    // Setting the layout makes addBox the parent of the widgets placed in the grid.
    addBox->setLayout(addGrid);

    w.planeBox->setMinimumWidth(135);
    w.removeButton->setMaximumWidth(50);

    auto* manipulateBox = new QGroupBox(tr("manipulate plane(s)"));
    auto* manipulateGrid = new QGridLayout;
    manipulateGrid->addWidget(w.planeBox, 0, 0, 1, 3);
    manipulateGrid->addWidget(w.animateButton, 1, 0, 1, 3);
    manipulateGrid->addWidget(w.removeButton, 1, 3);
    manipulateBox->setLayout(manipulateGrid);

    pageLayout->addWidget(addBox, 0);
    pageLayout->addWidget(manipulateBox, 0);
    // The boxes have stretch 0 and this spacer 1, so spare height goes below them and they stay at
    // the top.
    pageLayout->addStretch(1);
    w.page->setLayout(pageLayout);

    // There is no default case: a new kind needs its own, or its buttons would do nothing when
    // clicked.
    switch (w.kind) {
    case PlaneKind::Map:
        connect(w.addButton, &QPushButton::clicked, this, &Window::addLandPlane);
        connect(w.removeButton, &QPushButton::clicked, this, &Window::removeLandPlane);
        connect(w.animateButton, &QPushButton::clicked, this, &Window::animateMap);
        break;
    case PlaneKind::Bar:
        connect(w.addButton, &QPushButton::clicked, this, &Window::addBarPlane);
        connect(w.removeButton, &QPushButton::clicked, this, &Window::removeBarPlane);
        connect(w.animateButton, &QPushButton::clicked, this, &Window::animateBar);
        break;
    case PlaneKind::Pie:
        connect(w.addButton, &QPushButton::clicked, this, &Window::addPiePlane);
        connect(w.removeButton, &QPushButton::clicked, this, &Window::removePiePlane);
        connect(w.animateButton, &QPushButton::clicked, this, &Window::animatePie);
        connect(addColumnButton, &QPushButton::clicked, this, &Window::addPieTitle);
        connect(removeColumnButton, &QPushButton::clicked, this, &Window::removeSelectedPieElement);
        break;
    }
}

// Uses find because operator[] would insert an empty record for an unknown kind, and loops over
// planeTabs such as showProposal's would then use its missing widgets. An unknown kind gives an
// empty record that is not stored.
PlaneTabWidgets Window::tabOf(int kind) const
{
    const auto found = planeTabs.find(kind);
    return found != planeTabs.end() ? found->second : PlaneTabWidgets{};
}

// Call it after changing nextPlanePos. It overwrites typed positions on all tabs: after a load
// sets {-2, 4, -10}, each x field shows the proposal for -2, y for 4 and z for -10.
void Window::showProposal()
{
    for (const auto& [kind, w] : planeTabs) {
        w.posX->setText(PanelNumbers::proposal(nextPlanePos.x));
        w.posY->setText(PanelNumbers::proposal(nextPlanePos.y));
        w.posZ->setText(PanelNumbers::proposal(nextPlanePos.z));
    }
}
