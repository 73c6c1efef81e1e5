#include "panel/HistogramTab.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "planes/HistogramBins.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

HistogramTab::HistogramTab(const Point3& proposal, QWidget* parent)
    : PlaneTab(PlaneKind::Histogram, parent)
{
    valueBox = new QComboBox;
    binsBox = new QSpinBox;
    binsBox->setRange(1, HistogramBins::maxBins);
    binsBox->setValue(HistogramBins::defaultBins);
    logBox = new QCheckBox(tr("log axis"));
    createCommonWidgets();
    build(proposal);
    watch(valueBox);
}

int HistogramTab::addChoosers(QGridLayout* grid)
{
    const std::pair<const char*, QWidget*> choosers[] = {{"values", valueBox}, {"bins", binsBox}};
    int gridRow = 0;
    for (const auto& [name, box] : choosers) {
        auto* label = new QLabel(tr(name));
        label->setMaximumWidth(50);
        box->setMaximumWidth(115);
        grid->addWidget(label, gridRow, 0, 1, 3);
        grid->addWidget(box, gridRow, 3, 1, 1);
        ++gridRow;
    }
    grid->addWidget(logBox, gridRow, 3, 1, 1);
    return gridRow + 1;
}

void HistogramTab::clearColumns()
{
    valueBox->clear();
}

void HistogramTab::offerColumns(const std::vector<OfferedColumn>& columns, bool)
{
    for (const OfferedColumn& c : columns) {
        if (c.type == ColumnType::Float || c.type == ColumnType::Percent)
            valueBox->addItem(c.name, c.index);
    }
}

std::vector<int> HistogramTab::chosenColumns(QString& refusal)
{
    const int value = chosenColumn(valueBox);
    if (value < 0) {
        refusal = tr("cannot add histogram plane: choose a column of numbers first");
        return {};
    }
    return {value};
}

PlaneStyle HistogramTab::chosenStyle() const
{
    PlaneStyle style;
    // the tab's own count is the histogram's own, so a plane made from the tab's first state
    // is the one a view file without "bins" gives
    style.bins = binsBox->value() == HistogramBins::defaultBins ? 0 : binsBox->value();
    style.logAxis = logBox->isChecked();
    return style;
}

bool HistogramTab::canAdd(QString& tip) const
{
    if (valueBox->count() == 0)
        tip = tr("Load a data file with a column of numbers to count");
    return tip.isEmpty();
}
