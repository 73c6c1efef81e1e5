#pragma once

#include "panel/PlaneTab.h"

// The pie chart tab: a chooser of number columns, and the pie's list of columns, one slice
// each, built with ">>" and thinned with "x".
class PieTab : public PlaneTab
{
    Q_OBJECT

public:
    explicit PieTab(const Point3& proposal, QWidget* parent = nullptr);

    QComboBox* titleBox = nullptr;
    QComboBox* sourceBox = nullptr;

    void clearColumns() override;
    void offerColumns(const std::vector<OfferedColumn>& columns, bool csv) override;
    // The next pie starts from an empty list.
    void planeAdded() override;

public slots:
    // ">>": the chosen column joins the list; "x": the list's current entry leaves it.
    void addColumn();
    void removeColumn();

protected:
    int addChoosers(QGridLayout* grid) override;
    std::vector<int> chosenColumns(QString& refusal) override;
    bool canAdd(QString& tip) const override;

private:
    QPushButton* addColumnButton = nullptr;
    QPushButton* removeColumnButton = nullptr;
};
