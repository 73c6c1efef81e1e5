#include "panel/PlaneTab.h"

#include "panel/PanelNumbers.h"
#include "panel/PlacementValidator.h"
#include "planes/PlaneKinds.h"
#include "view/PlaneRequest.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// row is null for a kind that PlaneKinds does not list, so listPlane and chosenColumns test it
// before use.
PlaneTab::PlaneTab(int planeKind, QWidget* parent)
    : QWidget(parent), kind(planeKind), row(PlaneKinds::find(planeKind))
{
}

void PlaneTab::createCommonWidgets()
{
    planeBox = new QComboBox;
    animateButton = new QPushButton(tr("to 2D"));
    addButton = new QPushButton(tr("add plane"));
    removeButton = new QPushButton(tr("remove"));
    posX = new QLineEdit;
    posY = new QLineEdit;
    posZ = new QLineEdit;
    rotX = new QLineEdit;
    rotY = new QLineEdit;
}

void PlaneTab::build(const Point3& proposal)
{
    auto* pageLayout = new QVBoxLayout;

    auto* posXLabel = new QLabel(tr("position x:"));
    auto* posYLabel = new QLabel(tr("position y:"));
    auto* posZLabel = new QLabel(tr("position z:"));
    auto* rotXLabel = new QLabel(tr("rotation x:"));
    auto* rotYLabel = new QLabel(tr("rotation y:"));

    for (QLineEdit* edit : {posX, posY, posZ, rotX, rotY})
        edit->setMinimumWidth(30);
    // A number that would put the plane out of sight cannot be typed.
    for (QLineEdit* edit : {posX, posY, posZ})
        edit->setValidator(new PlacementValidator(PanelNumbers::positionLimit, edit));
    for (QLineEdit* edit : {rotX, rotY})
        edit->setValidator(new PlacementValidator(PanelNumbers::rotationLimit, edit));
    showProposal(proposal);
    rotX->setText(QStringLiteral("0"));
    rotY->setText(QStringLiteral("30"));

    auto* addBox = new QGroupBox(tr("add new plane"));
    auto* addGrid = new QGridLayout;
    addButton->setMaximumWidth(100);

    // The placement rows start at row 2 whatever the choosers take, so every tab's fields line
    // up; a kind with more choosers pushes them down.
    const int first = std::max(2, addChoosers(addGrid));
    const std::pair<QLabel*, QLineEdit*> fields[] = {
        {posXLabel, posX}, {posYLabel, posY}, {posZLabel, posZ},
        {rotXLabel, rotX}, {rotYLabel, rotY},
    };
    int gridRow = first;
    for (const auto& [label, edit] : fields) {
        addGrid->addWidget(label, gridRow, 0, 1, 3);
        addGrid->addWidget(edit, gridRow, 3, 1, 1);
        ++gridRow;
    }
    addGrid->addWidget(addButton, gridRow, 2, 1, 1);
    addBox->setLayout(addGrid);

    planeBox->setMinimumWidth(135);
    removeButton->setMaximumWidth(50);

    auto* manipulateBox = new QGroupBox(tr("manipulate plane(s)"));
    auto* manipulateGrid = new QGridLayout;
    manipulateGrid->addWidget(planeBox, 0, 0, 1, 3);
    manipulateGrid->addWidget(animateButton, 1, 0, 1, 3);
    manipulateGrid->addWidget(removeButton, 1, 3);
    manipulateBox->setLayout(manipulateGrid);

    pageLayout->addWidget(addBox, 0);
    pageLayout->addWidget(manipulateBox, 0);
    pageLayout->addStretch(1);
    setLayout(pageLayout);

    connect(addButton, &QPushButton::clicked, this, &PlaneTab::requestAdd);
    connect(removeButton, &QPushButton::clicked, this, &PlaneTab::requestRemove);
    connect(animateButton, &QPushButton::clicked, this, &PlaneTab::requestAnimate);
    watch(planeBox);
    updateCommandStates();
}

int PlaneTab::addChoosers(QGridLayout*)
{
    return 0;
}

QLineEdit* PlaneTab::positionField(int axis) const
{
    QLineEdit* const fields[] = {posX, posY, posZ};
    return axis >= 0 && axis < 3 ? fields[axis] : nullptr;
}

// An axis outside 0 to 2 has no field and is ignored.
void PlaneTab::showProposal(int axis, float value)
{
    if (QLineEdit* field = positionField(axis))
        field->setText(PanelNumbers::proposal(value));
}

void PlaneTab::showProposal(const Point3& proposal)
{
    showProposal(0, proposal.x);
    showProposal(1, proposal.y);
    showProposal(2, proposal.z);
}

void PlaneTab::listPlane()
{
    // Counted up first, so numbering starts at 1. If "map: 2" is removed after two were listed,
    // the next is still "map: 3".
    ++listed;
    planeBox->addItem(QLatin1String(row ? row->listName : "") + QStringLiteral(": ") +
                      QString::number(listed));
}

void PlaneTab::offerColumns(const std::vector<OfferedColumn>&, bool) {}

std::vector<int> PlaneTab::chosenColumns(QString&)
{
    // Suits kinds that always read the same columns; a tab with column choosers overrides this.
    return row ? row->fixedColumns : std::vector<int>{};
}

void PlaneTab::requestAdd()
{
    QString refusal;
    PlaneRequest request;
    request.kind = kind;
    // Asked first, so that a refusal ends the request before anything is sent.
    request.columns = chosenColumns(refusal);
    if (!refusal.isEmpty()) {
        emit refused(refusal);
        return;
    }
    // An empty field reads as 0 and "-7.9" as -7. The limits are not checked here; a number too
    // large for an int is clamped and so still lies outside the limits that PlaneRequestCheck
    // applies.
    request.posX = PanelNumbers::wholeNumber(posX->text());
    request.posY = PanelNumbers::wholeNumber(posY->text());
    request.posZ = PanelNumbers::wholeNumber(posZ->text());
    request.rotX = PanelNumbers::wholeNumber(rotX->text());
    request.rotY = PanelNumbers::wholeNumber(rotY->text());
    request.style = chosenStyle();
    emit addRequested(request);
}

PlaneStyle PlaneTab::chosenStyle() const
{
    return {};
}

void PlaneTab::requestRemove()
{
    // Only the index is sent; the entry itself stays in planeBox.
    const int i = planeBox->currentIndex();
    if (i >= 0)
        emit removeRequested(i);
}

void PlaneTab::requestAnimate()
{
    emit animateRequested(planeBox->currentIndex());
}

void PlaneTab::setLocked(bool on)
{
    // Must be set before updateCommandStates(), which reads it. That call has the last word on the
    // buttons: unlocking a tab without planes enables remove for a moment, then greys it again.
    locked = on;
    removeButton->setEnabled(!on);
    addButton->setEnabled(!on);
    planeBox->setEnabled(!on);
    updateCommandStates();
}

void PlaneTab::showFlat(bool flat)
{
    animateButton->setText(flat ? tr("to 3D") : tr("to 2D"));
}

bool PlaneTab::canAdd(QString&) const
{
    return true;
}

void PlaneTab::updateCommandStates()
{
    const bool hasPlanes = planeBox->count() > 0;
    animateButton->setEnabled(hasPlanes);
    removeButton->setEnabled(hasPlanes && !locked);
    QString tip;
    // While locked, canAdd() is not called, so the tip stays empty and any earlier tooltip is
    // cleared.
    addButton->setEnabled(!locked && canAdd(tip));
    addButton->setToolTip(tip);
}

void PlaneTab::watch(QComboBox* list)
{
    // The connections belong to the model the box has now; a model set later would not be watched.
    // Changed item data alone, as when PieTab::offerColumns renumbers its entries, triggers no
    // update.
    QAbstractItemModel* model = list->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &PlaneTab::updateCommandStates);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &PlaneTab::updateCommandStates);
    connect(model, &QAbstractItemModel::modelReset, this, &PlaneTab::updateCommandStates);
}

int PlaneTab::columnOf(const QComboBox* box, int entry)
{
    // An entry without data, or index -1, converts to 0 with ok false; without the flag it would
    // pass for column 0.
    bool ok = false;
    const int column = box->itemData(entry).toInt(&ok);
    return ok && column >= 0 ? column : -1;
}

int PlaneTab::chosenColumn(const QComboBox* box)
{
    return columnOf(box, box->currentIndex());
}
