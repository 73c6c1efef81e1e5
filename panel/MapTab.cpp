/*
 * Adds a colour chooser to the shared plane page and puts its column into the request's style; the
 * plane's own columns come from PlaneTab's fixed list.
 */
#include "panel/MapTab.h"

#include "common/SceneTypes.h"
#include "panel/ColourChooser.h"

#include <QGridLayout>
#include <QLabel>

MapTab::MapTab(const Point3& proposal, QWidget* parent) : PlaneTab(PlaneKind::Map, parent)
{
    // Must exist before build(), which calls addChoosers().
    colourBox = new ColourChooser;
    createCommonWidgets();
    build(proposal);
}

int MapTab::addChoosers(QGridLayout* grid)
{
    auto* colourLabel = new QLabel(tr("colour"));
    colourLabel->setMaximumWidth(50);
    colourBox->setMaximumWidth(115);
    grid->addWidget(colourLabel, 0, 0, 1, 3);
    grid->addWidget(colourBox, 0, 3, 1, 1);
    // The placement fields still start at row 2, so row 1 stays empty.
    return 1;
}

void MapTab::clearColumns()
{
    colourBox->clearColumns();
}

void MapTab::offerColumns(const std::vector<OfferedColumn>& columns, bool)
{
    colourBox->offerColumns(columns);
}

PlaneStyle MapTab::chosenStyle() const
{
    PlaneStyle style;
    style.colourColumn = colourBox->chosenColumn();
    return style;
}
