// Buttons that can do nothing are greyed, whatever changed the lists they act on.
#include "app/Window.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QPushButton>
#include <vector>

void Window::connectCommandStates()
{
    // The bar chart's choosers decide whether it can be added at all.
    std::vector<QComboBox*> lists{barTitleBox, barSourceBox};
    for (const auto& [kind, w] : planeTabs) {
        lists.push_back(w.planeBox);
        if (w.columnList)
            lists.push_back(w.columnList);
    }
    for (QComboBox* list : lists) {
        QAbstractItemModel* model = list->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, &Window::updateCommandStates);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &Window::updateCommandStates);
        connect(model, &QAbstractItemModel::modelReset, this, &Window::updateCommandStates);
    }
    updateCommandStates();
}

void Window::updateCommandStates()
{
    for (const auto& [kind, c] : planeTabs) {
        const bool hasPlanes = c.planeBox->count() > 0;
        // On the tab of the flat plane only its 2D/3D button works.
        const bool locked = !panelUnlocked && kind == flatKind;
        c.animateButton->setEnabled(hasPlanes);
        c.removeButton->setEnabled(hasPlanes && !locked);
        c.addButton->setEnabled(!locked && (!c.columnList || c.columnList->count() > 0));
    }
    // A bar chart needs a title and a number column; the tip says which is lacking.
    QString barLacks;
    if (barTitleBox->count() == 0 && barSourceBox->count() == 0)
        barLacks = tr("Load a data file with a column of numbers to chart");
    else if (barSourceBox->count() == 0)
        barLacks = tr("The data file has no column of numbers to chart");
    else if (barTitleBox->count() == 0)
        barLacks = tr("The data file has no text column to title the bars");
    if (!barLacks.isEmpty())
        barAddButton->setEnabled(false);
    barAddButton->setToolTip(barLacks);
}
