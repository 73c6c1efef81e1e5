#pragma once

#include "panel/PlaneTab.h"

class QCheckBox;
class QSpinBox;

// The histogram tab: the column of numbers whose values are counted, how many bins (the limits
// fall on round numbers, so the chart may have a few less), and whether the counts stand on a
// log axis.
class HistogramTab : public PlaneTab
{
    Q_OBJECT

public:
    explicit HistogramTab(const Point3& proposal, QWidget* parent = nullptr);

    QComboBox* valueBox = nullptr;
    QSpinBox* binsBox = nullptr;
    QCheckBox* logBox = nullptr;

    void clearColumns() override;
    void offerColumns(const std::vector<OfferedColumn>& columns, bool csv) override;

protected:
    int addChoosers(QGridLayout* grid) override;
    std::vector<int> chosenColumns(QString& refusal) override;
    PlaneStyle chosenStyle() const override;
    bool canAdd(QString& tip) const override;
};
