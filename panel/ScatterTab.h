#pragma once

#include "panel/PlaneTab.h"

class ColourChooser;

// The scatter plot tab: an x and a y column of numbers, the column of numbers the points' sizes
// follow, or "none", the column whose values colour them, or "none" (green), and whether each
// pixel is shaded by how many points it holds ("auto": above 100,000 points).
class ScatterTab : public PlaneTab
{
    Q_OBJECT

public:
    explicit ScatterTab(const Point3& proposal, QWidget* parent = nullptr);

    QComboBox* xBox = nullptr;
    QComboBox* yBox = nullptr;
    QComboBox* sizeBox = nullptr;
    ColourChooser* colourBox = nullptr;
    QComboBox* densityBox = nullptr;

    void clearColumns() override;
    void offerColumns(const std::vector<OfferedColumn>& columns, bool csv) override;
    void offerLabelColumns(const std::vector<OfferedColumn>& columns) override;
    // The text column the items are named by in labels and tool tips; "default" for the kind's
    // own.
    QComboBox* labelBox = nullptr;

protected:
    int addChoosers(QGridLayout* grid) override;
    std::vector<int> chosenColumns(QString& refusal) override;
    PlaneStyle chosenStyle() const override;
    bool canAdd(QString& tip) const override;
};
