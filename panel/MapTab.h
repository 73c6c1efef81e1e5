#pragma once

#include "panel/PlaneTab.h"

class ColourChooser;
class QComboBox;
class QSpinBox;

// The landscape tab: a map always reads the same columns; its choosers are the column that
// colours its regions, the scale it is coloured on, and its dots.
class MapTab : public PlaneTab
{
    Q_OBJECT

public:
    explicit MapTab(const Point3& proposal, QWidget* parent = nullptr);

    // The column whose values fill the regions; "none" keeps the map's own colours.
    ColourChooser* colourBox = nullptr;
    // How the colours are cut: "continuous" or classes (ColourClassing's order), and how many.
    QComboBox* scaleBox = nullptr;
    QSpinBox* classesBox = nullptr;
    // Which anchor dots the map draws: "auto", "all", "none" (MapDots' order).
    QComboBox* dotsBox = nullptr;

    void clearColumns() override;
    void offerColumns(const std::vector<OfferedColumn>& columns, bool csv) override;

protected:
    int addChoosers(QGridLayout* grid) override;
    PlaneStyle chosenStyle() const override;
};
