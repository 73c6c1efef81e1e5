/*
 * A combo box of number columns that keeps "none" as its first entry, stored as -1.
 */
#include "panel/ColourChooser.h"

#include "data/DataTable.h"
#include "panel/PlaneTab.h"

ColourChooser::ColourChooser(QWidget* parent) : QComboBox(parent)
{
    clearColumns();
}

void ColourChooser::clearColumns()
{
    clear();
    addItem(tr("none"), -1);
}

// Adds to the entries present, so clearColumns goes first when the table changes.
void ColourChooser::offerColumns(const std::vector<OfferedColumn>& columns)
{
    for (const OfferedColumn& c : columns) {
        if (c.type == ColumnType::Float || c.type == ColumnType::Percent)
            addItem(c.name, c.index);
    }
}

int ColourChooser::chosenColumn() const
{
    // With nothing selected the conversion fails, and that too counts as "none".
    bool ok = false;
    const int column = currentData().toInt(&ok);
    return ok && column >= 0 ? column : -1;
}
