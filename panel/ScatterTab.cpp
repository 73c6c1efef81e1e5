#include "panel/ScatterTab.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "panel/ColourChooser.h"
#include "planes/PlaneStyle.h"
#include "planes/ScatterLayout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

ScatterTab::ScatterTab(const Point3& proposal, QWidget* parent)
    : PlaneTab(PlaneKind::Scatter, parent)
{
    xBox = new QComboBox;
    yBox = new QComboBox;
    sizeBox = new QComboBox;
    colourBox = new ColourChooser;
    labelBox = new QComboBox;
    densityBox = new QComboBox;
    densityBox->addItem(tr("auto"), PointDensity::Auto);
    densityBox->addItem(tr("on"), PointDensity::Shaded);
    densityBox->addItem(tr("off"), PointDensity::Points);
    densityBox->setToolTip(tr("Shade each pixel by how many points it holds, on a log scale "
                              "(auto: above 100,000 points, unless coloured by a column)"));
    createCommonWidgets();
    build(proposal);
    clearColumns();
    // The x and y choosers decide whether a scatter plot can be added at all.
    watch(xBox);
    watch(yBox);
}

int ScatterTab::addChoosers(QGridLayout* grid)
{
    const std::pair<const char*, QComboBox*> choosers[] = {
        {"x", xBox},           {"y", yBox},         {"size", sizeBox},
        {"colour", colourBox}, {"label", labelBox}, {"density", densityBox}};
    int gridRow = 0;
    for (const auto& [name, box] : choosers) {
        auto* label = new QLabel(tr(name));
        label->setMaximumWidth(50);
        box->setMaximumWidth(115);
        grid->addWidget(label, gridRow, 0, 1, 3);
        grid->addWidget(box, gridRow, 3, 1, 1);
        ++gridRow;
    }
    return gridRow;
}

void ScatterTab::clearColumns()
{
    xBox->clear();
    yBox->clear();
    sizeBox->clear();
    // the points all of one size, unless a column is chosen
    sizeBox->addItem(tr("none"), ScatterLayout::noSize);
    colourBox->clearColumns();
    labelBox->clear();
    labelBox->addItem(tr("default"), -1);
}

void ScatterTab::offerLabelColumns(const std::vector<OfferedColumn>& columns)
{
    for (const OfferedColumn& c : columns)
        labelBox->addItem(c.name, c.index);
}

void ScatterTab::offerColumns(const std::vector<OfferedColumn>& columns, bool)
{
    // Each entry carries its column's position: names may repeat, positions do not.
    for (const OfferedColumn& c : columns) {
        if (c.type != ColumnType::Float && c.type != ColumnType::Percent &&
            c.type != ColumnType::Date)
            continue;
        xBox->addItem(c.name, c.index);
        yBox->addItem(c.name, c.index);
        sizeBox->addItem(c.name, c.index);
    }
    colourBox->offerColumns(columns);
    // Two different columns to start from, so that the first plot is no diagonal line.
    if (yBox->count() > 1)
        yBox->setCurrentIndex(1);
}

std::vector<int> ScatterTab::chosenColumns(QString& refusal)
{
    const int x = chosenColumn(xBox);
    const int y = chosenColumn(yBox);
    if (x < 0 || y < 0) {
        refusal = tr("cannot add scatter plot plane: choose an x and a y column first");
        return {};
    }
    std::vector<int> chosen{x, y};
    const int size = chosenColumn(sizeBox);
    if (size >= 0)
        chosen.push_back(size);
    return chosen;
}

PlaneStyle ScatterTab::chosenStyle() const
{
    PlaneStyle style;
    style.colourColumn = colourBox->chosenColumn();
    style.labelColumn = chosenColumn(labelBox);
    style.density = densityBox->currentData().toInt();
    return style;
}

bool ScatterTab::canAdd(QString& tip) const
{
    if (xBox->count() == 0)
        tip = tr("Load a data file with columns of numbers to plot");
    return tip.isEmpty();
}
