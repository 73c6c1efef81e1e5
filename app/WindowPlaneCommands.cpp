#include "app/Window.h"

#include "app/SceneHistory.h"
#include "app/WindowMenus.h"
#include "common/SceneTypes.h"
#include "planes/planeBase.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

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

} // namespace

void Window::removeFromTab(PlaneTab* tab, int index)
{
    glWidget->removePlane(tab->kind, index);
    tab->planeBox->removeItem(index);
    planeEntryRemoved(tab->kind, index);
}

void Window::removeItem()
{
    const int kind = glWidget->removedKind;
    PlaneTab* tab = tabOf(kind);
    if (!tab)
        return;
    tab->planeBox->removeItem(glWidget->removedIndex);
    planeEntryRemoved(kind, glWidget->removedIndex);
    history->deletionListed();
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

void Window::animatePlane(int kind, int current)
{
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
    PlaneTab* flat = tabOf(kind);
    if (!flat)
        return;
    flatKind = kind;
    flatIndex = index;
    tabs->setCurrentWidget(flat);
    for (PlaneTab* tab : planeTabs) {
        if (tab != flat)
            tabs->setTabEnabled(tabs->indexOf(tab), false);
    }
    flat->setLocked(true);
    flat->showFlat(true);
    if (menus)
        menus->updateStates();
}

void Window::unlockPanel(int kind)
{
    if (PlaneTab* flat = tabOf(kind))
        flat->showFlat(false);
    panelUnlocked = true;
    flatKind = 0;
    flatIndex = -1;
    for (int tab = 0; tab < tabs->count(); ++tab)
        tabs->setTabEnabled(tab, true);
    for (PlaneTab* tab : planeTabs)
        tab->setLocked(false);
    if (menus)
        menus->updateStates();
}
