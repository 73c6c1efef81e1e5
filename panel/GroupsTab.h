#pragma once

#include "panel/PlaneTab.h"

// The tab of bar charts by group: the column of text whose values are the groups, what each bar
// shows ("count" of rows, "sum" or "mean"), and the column of numbers summed or averaged.
class GroupsTab : public PlaneTab
{
    Q_OBJECT

public:
    explicit GroupsTab(const Point3& proposal, QWidget* parent = nullptr);

    QComboBox* groupBox = nullptr;
    QComboBox* aggregateBox = nullptr;
    QComboBox* valueBox = nullptr;

    void clearColumns() override;
    void offerColumns(const std::vector<OfferedColumn>& columns, bool csv) override;

protected:
    int addChoosers(QGridLayout* grid) override;
    std::vector<int> chosenColumns(QString& refusal) override;
    PlaneStyle chosenStyle() const override;
    bool canAdd(QString& tip) const override;
};
