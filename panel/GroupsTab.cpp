#include "panel/GroupsTab.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

GroupsTab::GroupsTab(const Point3& proposal, QWidget* parent) : PlaneTab(PlaneKind::Groups, parent)
{
    groupBox = new QComboBox;
    aggregateBox = new QComboBox;
    aggregateBox->addItem(tr("count"), Aggregate::Count);
    aggregateBox->addItem(tr("sum"), Aggregate::Sum);
    aggregateBox->addItem(tr("mean"), Aggregate::Mean);
    valueBox = new QComboBox;
    createCommonWidgets();
    build(proposal);
    watch(groupBox);
    // a count needs no column of numbers
    const auto counting = [this] {
        valueBox->setEnabled(aggregateBox->currentData().toInt() != Aggregate::Count);
    };
    connect(aggregateBox, &QComboBox::currentIndexChanged, this, counting);
    counting();
}

int GroupsTab::addChoosers(QGridLayout* grid)
{
    const std::pair<const char*, QComboBox*> choosers[] = {
        {"group by", groupBox}, {"bars", aggregateBox}, {"of", valueBox}};
    int gridRow = 0;
    for (const auto& [name, box] : choosers) {
        auto* label = new QLabel(tr(name));
        label->setMaximumWidth(60);
        box->setMaximumWidth(115);
        grid->addWidget(label, gridRow, 0, 1, 3);
        grid->addWidget(box, gridRow, 3, 1, 1);
        ++gridRow;
    }
    return gridRow;
}

void GroupsTab::clearColumns()
{
    groupBox->clear();
    valueBox->clear();
}

void GroupsTab::offerColumns(const std::vector<OfferedColumn>& columns, bool)
{
    for (const OfferedColumn& c : columns) {
        if (c.type == ColumnType::String)
            groupBox->addItem(c.name, c.index);
        else if (c.type == ColumnType::Float || c.type == ColumnType::Percent)
            valueBox->addItem(c.name, c.index);
    }
}

std::vector<int> GroupsTab::chosenColumns(QString& refusal)
{
    const int group = chosenColumn(groupBox);
    if (group < 0) {
        refusal = tr("cannot add grouped bars plane: choose a column of text to group by first");
        return {};
    }
    if (aggregateBox->currentData().toInt() == Aggregate::Count)
        return {group};
    const int value = chosenColumn(valueBox);
    if (value < 0) {
        refusal = tr("cannot add grouped bars plane: choose the column of numbers to add up");
        return {};
    }
    return {group, value};
}

PlaneStyle GroupsTab::chosenStyle() const
{
    PlaneStyle style;
    style.aggregate = aggregateBox->currentData().toInt();
    return style;
}

bool GroupsTab::canAdd(QString& tip) const
{
    if (groupBox->count() == 0)
        tip = tr("Load a data file with a column of text to group by");
    return tip.isEmpty();
}
