#include "app/Window.h"

#include "app/PlaneRecord.h"
#include "app/SceneHistory.h"
#include "common/Diagnostics.h"
#include "panel/PanelNumbers.h"
#include "panel/PlaneRequestCheck.h"
#include "panel/StatusLabel.h"
#include "planes/PlaneKinds.h"
#include "view/GLWidget.h"
#include "view/PlaneRequest.h"

#include <QComboBox>
#include <QLineEdit>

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

void Window::addFromTab(PlaneTab* tab, const PlaneRequest& request)
{
    if (!sendRequest(request))
        return;
    const Point3 proposal = nextPlanePos;
    tab->listPlane();
    tab->planeAdded();
    moveProposalOn(tab);
    history->planeAdded(tab->kind, tab->planeBox->count() - 1, proposal);
}

void Window::moveProposalOn(const PlaneTab* tab)
{
    // An axis the user typed into keeps its proposal, here and on the other tabs.
    float* const values[] = {&nextPlanePos.x, &nextPlanePos.y, &nextPlanePos.z};
    const float steps[] = {2.0f, -1.0f, 1.0f};
    for (int axis = 0; axis < 3; ++axis) {
        if (tab->positionField(axis)->text() != PanelNumbers::proposal(*values[axis]))
            continue;
        *values[axis] += steps[axis];
        for (PlaneTab* other : planeTabs)
            other->showProposal(axis, *values[axis]);
    }
}

bool Window::canApplyTabChoices() const
{
    const auto* tab = qobject_cast<const PlaneTab*>(tabs->currentWidget());
    return panelUnlocked && tab && tab->row && (tab->row->takesColour || tab->row->takesOrder) &&
           tab->planeBox->currentIndex() >= 0;
}

void Window::applyTabChoices()
{
    if (!canApplyTabChoices())
        return;
    auto* tab = qobject_cast<PlaneTab*>(tabs->currentWidget());
    const int index = tab->planeBox->currentIndex();
    PlaneRecord plane = PlaneRecord::of(*glWidget->scene, tab->kind, index);
    if (plane.request.kind == 0)
        return;
    plane.request.style = tab->styleChoice();
    const QString refusal = PlaneRequestCheck::refusal(plane.request, *glWidget->table);
    if (!refusal.isEmpty()) {
        report(refusal);
        return;
    }
    history->restyle(tab->kind, index, plane.request.style);
}
