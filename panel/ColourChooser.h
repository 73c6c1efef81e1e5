#pragma once

#include <QComboBox>
#include <vector>

struct OfferedColumn;

// The "colour" chooser of a plane tab: "none" first (the kind's own colours), then every column
// of numbers, each entry carrying its column's position.
class ColourChooser : public QComboBox
{
    Q_OBJECT

public:
    explicit ColourChooser(QWidget* parent = nullptr);

    // Back to "none" alone.
    void clearColumns();
    void offerColumns(const std::vector<OfferedColumn>& columns);
    // The chosen column, -1 for "none".
    int chosenColumn() const;
};
