#include "app/Window.h"

#include "common/SceneTypes.h"
#include "planes/PlaneKinds.h"
#include "planes/planeBase.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

bool isPlaneKind(int kind)
{
    return PlaneKinds::find(kind) != nullptr;
}

// A move is reported one frame after it started. A plane sent back (or flat again) by a panel
// command in between has already changed course, and the report would lock or unlock the panel
// against where the plane is heading.
bool outdatedReport(int mode, const planeBase* p)
{
    if (mode == DisplayMode::Flat)
        return !p || p->goingTo3D || (p->displayMode == DisplayMode::Spatial && !p->goingTo2D);
    if (mode == DisplayMode::Spatial)
        return p && (p->goingTo2D || (p->displayMode == DisplayMode::Flat && !p->goingTo3D));
    return false;
}

void setKindControlsEnabled(const PlaneTabWidgets& c, bool enabled)
{
    c.removeButton->setEnabled(enabled);
    c.addButton->setEnabled(enabled);
    c.planeBox->setEnabled(enabled);
}

} // namespace

void Window::addPieTitle()
{
    // An empty chooser offers no column; an empty entry would stand for none.
    const int chosen = pieTitleBox->currentIndex();
    if (chosen < 0)
        return;
    pieSourceBox->addItem(pieTitleBox->itemText(chosen), pieTitleBox->itemData(chosen));
}

void Window::removeSelectedPieElement()
{
    const int i = pieSourceBox->currentIndex();
    if (i >= 0)
        pieSourceBox->removeItem(i);
}

void Window::removeLandPlane()
{
    removeCurrentPlane(PlaneKind::Map);
}

void Window::removeBarPlane()
{
    removeCurrentPlane(PlaneKind::Bar);
}

void Window::removePiePlane()
{
    removeCurrentPlane(PlaneKind::Pie);
}

void Window::removeCurrentPlane(int kind)
{
    QComboBox* planeBox = tabOf(kind).planeBox;
    const int i = planeBox->currentIndex();
    if (i < 0)
        return;
    glWidget->removePlane(kind, i);
    planeBox->removeItem(i);
    planeEntryRemoved(kind, i);
}

void Window::removeItem()
{
    const int kind = glWidget->removedKind;
    // a kind without a tab has no list to take the plane from
    if (!isPlaneKind(kind) || !tabOf(kind).planeBox)
        return;
    tabOf(kind).planeBox->removeItem(glWidget->removedIndex);
    planeEntryRemoved(kind, glWidget->removedIndex);
}

void Window::planeEntryRemoved(int kind, int index)
{
    if (kind != flatKind || flatIndex < 0)
        return;
    if (index == flatIndex) {
        // The flat plane is gone: nothing is left to send back, so nothing stays locked.
        unlockPanel(kind);
    } else if (index < flatIndex) {
        --flatIndex;
    }
}

void Window::animateMap()
{
    animatePlane(PlaneKind::Map);
}

void Window::animateBar()
{
    animatePlane(PlaneKind::Bar);
}

void Window::animatePie()
{
    animatePlane(PlaneKind::Pie);
}

void Window::animatePlane(int kind)
{
    const PlaneTabWidgets c = tabOf(kind);
    const int current = c.planeBox->currentIndex();
    if (panelUnlocked) {
        if (current < 0)
            return;
        glWidget->animateToFlat(kind, current);
        lockPanel(kind, current);
        return;
    }
    // Back goes the plane that went flat, which need not be the list's current entry when its
    // zoom icon sent it.
    const int index = flatKind == kind && flatIndex >= 0 ? flatIndex : current;
    if (index < 0)
        return;
    glWidget->animateToSpatial(kind, index);
    unlockPanel(kind);
}

void Window::setVisibility()
{
    const int kind = glWidget->shownKind;
    const PlaneScene* scene = glWidget->scene;
    if (scene && outdatedReport(glWidget->shownMode, scene->plane(kind, glWidget->shownIndex)))
        return;
    if (glWidget->shownMode == DisplayMode::Flat)
        lockPanel(kind, glWidget->shownIndex);
    else if (glWidget->shownMode == DisplayMode::Spatial)
        unlockPanel(kind);
}

void Window::lockPanel(int kind, int index)
{
    panelUnlocked = false;
    tabs->setTabEnabled(0, false);
    if (!isPlaneKind(kind) || !tabOf(kind).page)
        return;
    flatKind = kind;
    flatIndex = index;
    tabs->setCurrentWidget(tabOf(kind).page);
    for (const auto& [other, w] : planeTabs) {
        if (other != kind)
            tabs->setTabEnabled(tabs->indexOf(w.page), false);
    }
    const PlaneTabWidgets c = tabOf(kind);
    setKindControlsEnabled(c, false);
    c.animateButton->setText(tr("to 3D"));
    updateCommandStates();
}

void Window::unlockPanel(int kind)
{
    if (isPlaneKind(kind) && tabOf(kind).animateButton)
        tabOf(kind).animateButton->setText(tr("to 2D"));
    panelUnlocked = true;
    flatKind = 0;
    flatIndex = -1;
    for (int tab = 0; tab < tabs->count(); ++tab)
        tabs->setTabEnabled(tab, true);
    for (const auto& [k, w] : planeTabs)
        setKindControlsEnabled(w, true);
    updateCommandStates();
}
