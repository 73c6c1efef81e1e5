#pragma once

#include "panel/PlaneTab.h"

class ColourChooser;

// The landscape tab: a map always reads the same columns; its one chooser is the column that
// colours its regions.
class MapTab : public PlaneTab
{
    Q_OBJECT

public:
    explicit MapTab(const Point3& proposal, QWidget* parent = nullptr);

    // The column whose values fill the regions; "none" keeps the map's own colours.
    ColourChooser* colourBox = nullptr;

    void clearColumns() override;
    void offerColumns(const std::vector<OfferedColumn>& columns, bool csv) override;

protected:
    int addChoosers(QGridLayout* grid) override;
    PlaneStyle chosenStyle() const override;
};
