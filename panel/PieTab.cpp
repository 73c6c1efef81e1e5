#include "panel/PieTab.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>

PieTab::PieTab(const Point3& proposal, QWidget* parent) : PlaneTab(PlaneKind::Pie, parent)
{
    titleBox = new QComboBox;
    sourceBox = new QComboBox;
    createCommonWidgets();
    addColumnButton = new QPushButton(tr(">>"));
    addColumnButton->setMaximumWidth(40);
    removeColumnButton = new QPushButton(tr("x"));
    removeColumnButton->setMaximumWidth(40);
    build(proposal);
    connect(addColumnButton, &QPushButton::clicked, this, &PieTab::addColumn);
    connect(removeColumnButton, &QPushButton::clicked, this, &PieTab::removeColumn);
    // "add plane" waits for a listed column.
    watch(sourceBox);
}

int PieTab::addChoosers(QGridLayout* grid)
{
    titleBox->setMinimumWidth(135);
    sourceBox->setMinimumWidth(135);
    grid->addWidget(titleBox, 0, 0, 1, 3);
    grid->addWidget(addColumnButton, 0, 3, 1, 1);
    grid->addWidget(sourceBox, 1, 0, 1, 3);
    grid->addWidget(removeColumnButton, 1, 3, 1, 1);
    return 2;
}

void PieTab::clearColumns()
{
    titleBox->clear();
}

void PieTab::offerColumns(const std::vector<OfferedColumn>& columns, bool)
{
    for (const OfferedColumn& c : columns) {
        if (c.type == ColumnType::Float || c.type == ColumnType::Percent)
            titleBox->addItem(c.name, c.index);
    }
    // The list keeps the names chosen for an earlier file; each now stands for the first
    // column of that name the chooser offers, or for none.
    for (int entry = 0; entry < sourceBox->count(); ++entry) {
        const int offered = titleBox->findText(sourceBox->itemText(entry),
                                               Qt::MatchExactly | Qt::MatchCaseSensitive);
        sourceBox->setItemData(entry, offered >= 0 ? titleBox->itemData(offered) : QVariant());
    }
}

void PieTab::planeAdded()
{
    sourceBox->clear();
}

void PieTab::addColumn()
{
    // An empty chooser offers no column; an empty entry would stand for none.
    const int chosen = titleBox->currentIndex();
    if (chosen < 0)
        return;
    sourceBox->addItem(titleBox->itemText(chosen), titleBox->itemData(chosen));
}

void PieTab::removeColumn()
{
    const int i = sourceBox->currentIndex();
    if (i >= 0)
        sourceBox->removeItem(i);
}

std::vector<int> PieTab::chosenColumns(QString& refusal)
{
    // One slice per entry, for the column the entry was chosen as; entries that stand for no
    // column of this table give none.
    std::vector<int> columns;
    for (int entry = 0; entry < sourceBox->count(); ++entry) {
        sourceBox->setCurrentIndex(entry);
        bool ok = false;
        const int column = sourceBox->itemData(entry).toInt(&ok);
        if (ok && column >= 0)
            columns.push_back(column);
    }
    if (columns.empty())
        refusal = sourceBox->count() == 0
                      ? tr("cannot add pie chart plane: list a column with \">>\" first")
                      : tr("cannot add pie chart plane: no listed column is in the data file");
    return columns;
}

bool PieTab::canAdd(QString&) const
{
    return sourceBox->count() > 0;
}
