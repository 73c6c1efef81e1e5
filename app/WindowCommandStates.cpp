// Buttons that can do nothing are greyed, whatever changed the lists they act on.
#include "app/Window.h"

#include "common/SceneTypes.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QPushButton>

void Window::connectCommandStates()
{
    for (QComboBox* list : {landPlaneBox, barPlaneBox, piePlaneBox, pieSourceBox}) {
        QAbstractItemModel* model = list->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, &Window::updateCommandStates);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &Window::updateCommandStates);
        connect(model, &QAbstractItemModel::modelReset, this, &Window::updateCommandStates);
    }
    updateCommandStates();
}

void Window::updateCommandStates()
{
    struct Controls
    {
        int kind;
        QComboBox* planeBox;
        QPushButton* animateButton;
        QPushButton* removeButton;
        QPushButton* addButton;
    };
    const Controls all[] = {
        {PlaneKind::Map, landPlaneBox, landAnimateButton, landRemoveButton, landAddButton},
        {PlaneKind::Bar, barPlaneBox, barAnimateButton, barRemoveButton, barAddButton},
        {PlaneKind::Pie, piePlaneBox, pieAnimateButton, pieRemoveButton, pieAddButton},
    };
    for (const Controls& c : all) {
        const bool hasPlanes = c.planeBox->count() > 0;
        // On the tab of the flat plane only its 2D/3D button works.
        const bool locked = !panelUnlocked && c.kind == flatKind;
        c.animateButton->setEnabled(hasPlanes);
        c.removeButton->setEnabled(hasPlanes && !locked);
        c.addButton->setEnabled(!locked && (c.kind != PlaneKind::Pie || pieSourceBox->count() > 0));
    }
}
