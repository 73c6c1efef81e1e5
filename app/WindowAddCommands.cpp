#include "app/Window.h"

#include "common/Diagnostics.h"
#include "common/SceneTypes.h"
#include "panel/PanelNumbers.h"
#include "panel/PlaneRequestCheck.h"
#include "panel/StatusLabel.h"
#include "planes/BarLayout.h"
#include "planes/PlaneKinds.h"
#include "view/GLWidget.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The placement fields of one tab, read as whole numbers.
void readPlacement(PlaneRequest& request, QLineEdit* posX, QLineEdit* posY, QLineEdit* posZ,
                   QLineEdit* rotX, QLineEdit* rotY)
{
    request.posX = PanelNumbers::wholeNumber(posX->text());
    request.posY = PanelNumbers::wholeNumber(posY->text());
    request.posZ = PanelNumbers::wholeNumber(posZ->text());
    request.rotX = PanelNumbers::wholeNumber(rotX->text());
    request.rotY = PanelNumbers::wholeNumber(rotY->text());
}

// Numbers are not reused after a removal: the counter only grows until the next load.
void listPlane(int& counter, const QString& prefix, QComboBox* planeBox)
{
    ++counter;
    planeBox->addItem(prefix + QString::number(counter));
}

// The column an entry of a chooser stands for, as the load put it there; -1 for none.
int columnOf(const QComboBox* box, int entry)
{
    bool ok = false;
    const int column = box->itemData(entry).toInt(&ok);
    return ok && column >= 0 ? column : -1;
}

} // namespace

bool Window::sendRequest(const PlaneRequest& request)
{
    const QString refusal = PlaneRequestCheck::refusal(request, *glWidget->table);
    if (!refusal.isEmpty()) {
        report(refusal);
        return false;
    }
    // What the plane warns of while it is built (a region it cannot show) is shown too.
    Diagnostics::WarningCapture warnings;
    glWidget->addPlane(request);
    // Otherwise an earlier refusal gives way to what the last load said.
    statusLabel->setStatus(warnings.lines.isEmpty() ? loadStatus
                                                    : warnings.lines.join(QStringLiteral("; ")));
    return true;
}

void Window::addLandPlane()
{
    PlaneRequest request;
    request.kind = PlaneKind::Map;
    request.columns = PlaneKinds::find(PlaneKind::Map)->fixedColumns;
    readPlacement(request, landPosX, landPosY, landPosZ, landRotX, landRotY);
    if (!sendRequest(request))
        return;
    listPlaneEntry(PlaneKind::Map);
    moveProposalOn(landPosX, landPosY, landPosZ);
}

void Window::addBarPlane()
{
    // The columns the user chose, by position: a name may stand for several columns.
    int title = columnOf(barTitleBox, barTitleBox->currentIndex());
    if (barTitleBox->currentIndex() >= 0 &&
        barTitleBox->currentData().toInt() == BarLayout::rowNumberTitle)
        title = BarLayout::rowNumberTitle;
    const int source = columnOf(barSourceBox, barSourceBox->currentIndex());
    if ((title < 0 && title != BarLayout::rowNumberTitle) || source < 0) {
        report(tr("cannot add bar chart plane: choose a title and a source column first"));
        return;
    }
    PlaneRequest request;
    request.kind = PlaneKind::Bar;
    request.columns = {title, source};

    readPlacement(request, barPosX, barPosY, barPosZ, barRotX, barRotY);
    if (!sendRequest(request))
        return;
    listPlaneEntry(PlaneKind::Bar);
    moveProposalOn(barPosX, barPosY, barPosZ);
}

void Window::addPiePlane()
{
    PlaneRequest request;
    request.kind = PlaneKind::Pie;
    // One slice per entry, for the column the entry was chosen as; entries that stand for no
    // column of this table give none.
    for (int entry = 0; entry < pieSourceBox->count(); ++entry) {
        pieSourceBox->setCurrentIndex(entry);
        const int column = columnOf(pieSourceBox, entry);
        if (column >= 0)
            request.columns.push_back(column);
    }
    if (request.columns.empty()) {
        report(pieSourceBox->count() == 0
                   ? tr("cannot add pie chart plane: list a column with \">>\" first")
                   : tr("cannot add pie chart plane: no listed column is in the data file"));
        return;
    }

    readPlacement(request, piePosX, piePosY, piePosZ, pieRotX, pieRotY);
    if (!sendRequest(request))
        return;
    listPlaneEntry(PlaneKind::Pie);
    pieSourceBox->clear();
    moveProposalOn(piePosX, piePosY, piePosZ);
}

void Window::listPlaneEntry(int kind)
{
    const PlaneKindRow* row = PlaneKinds::find(kind);
    const PlaneTabWidgets w = tabOf(kind);
    if (row && w.planeBox)
        listPlane(*w.counter, QLatin1String(row->listName) + QStringLiteral(": "), w.planeBox);
}

void Window::moveProposalOn(QLineEdit* posX, QLineEdit* posY, QLineEdit* posZ)
{
    // An axis the user typed into keeps its proposal, here and on the other tabs.
    struct Axis
    {
        QLineEdit* edit;
        float* value;
        float step;
        QLineEdit* PlaneTabWidgets::*field;
    };
    const Axis axes[] = {
        {posX, &nextPlanePos.x, 2.0f, &PlaneTabWidgets::posX},
        {posY, &nextPlanePos.y, -1.0f, &PlaneTabWidgets::posY},
        {posZ, &nextPlanePos.z, 1.0f, &PlaneTabWidgets::posZ},
    };
    for (const Axis& axis : axes) {
        if (axis.edit->text() != PanelNumbers::proposal(*axis.value))
            continue;
        *axis.value += axis.step;
        for (const auto& [kind, w] : planeTabs)
            (w.*axis.field)->setText(PanelNumbers::proposal(*axis.value));
    }
}
