#pragma once

#include "panel/PlaneTab.h"

class ColourChooser;
class QLabel;

// The bar chart tab: a title column of text (or the row numbers, for a CSV table without one)
// and a source column of numbers.
class BarTab : public PlaneTab
{
    Q_OBJECT

public:
    explicit BarTab(const Point3& proposal, QWidget* parent = nullptr);

    QComboBox* titleBox = nullptr;
    QComboBox* sourceBox = nullptr;
    // What colours the bars ("none": green), their order, and how many are shown: the largest
    // or the smallest `countEdit` values (empty: all).
    ColourChooser* colourBox = nullptr;
    QComboBox* sortBox = nullptr;
    QComboBox* showBox = nullptr;
    QLineEdit* countEdit = nullptr;

    void clearColumns() override;
    void offerColumns(const std::vector<OfferedColumn>& columns, bool csv) override;
    void offerLabelColumns(const std::vector<OfferedColumn>& columns) override;
    // A table of more rows than a chart has room for is offered its top mostBarsShown: "top"
    // and the count are filled in, and `shownNote` says "showing the top 200 of 3,139"; "all"
    // in the count's place shows every bar.
    void offerRowCount(int rows) override;
    QLabel* shownNote = nullptr;
    // The text column the items are named by in labels and tool tips; "default" for the kind's
    // own.
    QComboBox* labelBox = nullptr;

protected:
    int addChoosers(QGridLayout* grid) override;
    std::vector<int> chosenColumns(QString& refusal) override;
    bool canAdd(QString& tip) const override;
    PlaneStyle chosenStyle() const override;
};
