#pragma once

#include "panel/PlaneTab.h"

// The bar chart tab: a title column of text (or the row numbers, for a CSV table without one)
// and a source column of numbers.
class BarTab : public PlaneTab
{
    Q_OBJECT

public:
    explicit BarTab(const Point3& proposal, QWidget* parent = nullptr);

    QComboBox* titleBox = nullptr;
    QComboBox* sourceBox = nullptr;

    void clearColumns() override;
    void offerColumns(const std::vector<OfferedColumn>& columns, bool csv) override;

protected:
    int addChoosers(QGridLayout* grid) override;
    std::vector<int> chosenColumns(QString& refusal) override;
    bool canAdd(QString& tip) const override;
};
