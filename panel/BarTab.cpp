#include "panel/BarTab.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "panel/ColourChooser.h"
#include "planes/BarLayout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

BarTab::BarTab(const Point3& proposal, QWidget* parent) : PlaneTab(PlaneKind::Bar, parent)
{
    titleBox = new QComboBox;
    sourceBox = new QComboBox;
    colourBox = new ColourChooser;
    sortBox = new QComboBox;
    sortBox->addItems({tr("as in the file"), tr("ascending"), tr("descending")});
    showBox = new QComboBox;
    showBox->addItems({tr("top"), tr("bottom"), tr("all")});
    shownNote = new QLabel;
    shownNote->setWordWrap(true);
    shownNote->hide();
    labelBox = new QComboBox;
    labelBox->addItem(tr("default"), -1);
    countEdit = new QLineEdit;
    countEdit->setPlaceholderText(tr("all"));
    countEdit->setValidator(new QIntValidator(1, 999999999, countEdit));
    createCommonWidgets();
    build(proposal);
    // The choosers decide whether a bar chart can be added at all.
    watch(titleBox);
    watch(sourceBox);
}

int BarTab::addChoosers(QGridLayout* grid)
{
    auto* titleLabel = new QLabel(tr("title"));
    titleLabel->setMaximumWidth(50);
    auto* sourceLabel = new QLabel(tr("source"));
    sourceLabel->setMaximumWidth(50);
    titleBox->setMaximumWidth(115);
    sourceBox->setMaximumWidth(115);
    grid->addWidget(titleLabel, 0, 0, 1, 3);
    grid->addWidget(titleBox, 0, 3, 1, 1);
    grid->addWidget(sourceLabel, 1, 0, 1, 3);
    grid->addWidget(sourceBox, 1, 3, 1, 1);

    auto* colourLabel = new QLabel(tr("colour"));
    colourLabel->setMaximumWidth(50);
    auto* sortLabel = new QLabel(tr("sort"));
    sortLabel->setMaximumWidth(50);
    colourBox->setMaximumWidth(115);
    sortBox->setMaximumWidth(115);
    showBox->setMaximumWidth(70);
    countEdit->setMaximumWidth(115);
    grid->addWidget(colourLabel, 2, 0, 1, 3);
    grid->addWidget(colourBox, 2, 3, 1, 1);
    grid->addWidget(sortLabel, 3, 0, 1, 3);
    grid->addWidget(sortBox, 3, 3, 1, 1);
    grid->addWidget(showBox, 4, 0, 1, 3);
    grid->addWidget(countEdit, 4, 3, 1, 1);

    auto* labelLabel = new QLabel(tr("label"));
    labelLabel->setMaximumWidth(50);
    labelBox->setMaximumWidth(115);
    grid->addWidget(labelLabel, 5, 0, 1, 3);
    grid->addWidget(labelBox, 5, 3, 1, 1);
    grid->addWidget(shownNote, 6, 0, 1, 4);
    return 7;
}

void BarTab::clearColumns()
{
    sourceBox->clear();
    titleBox->clear();
    colourBox->clearColumns();
    labelBox->clear();
    labelBox->addItem(tr("default"), -1);
}

void BarTab::offerRowCount(int rows)
{
    const bool many = rows > BarLayout::mostBarsShown;
    // a small table after a large one: back to every bar, as the choosers were
    if (many || shownNote->isVisibleTo(this)) {
        showBox->setCurrentIndex(0);
        countEdit->setText(many ? QString::number(BarLayout::mostBarsShown) : QString());
    }
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    shownNote->setText(
        many ? tr("showing the top %1 of %2 (\"all\" shows every bar)")
                   .arg(english.toString(BarLayout::mostBarsShown), english.toString(rows))
             : QString());
    shownNote->setVisible(many);
}

void BarTab::offerLabelColumns(const std::vector<OfferedColumn>& columns)
{
    for (const OfferedColumn& c : columns)
        labelBox->addItem(c.name, c.index);
}

void BarTab::offerColumns(const std::vector<OfferedColumn>& columns, bool csv)
{
    // Each entry carries its column's position: names may repeat, positions do not.
    for (const OfferedColumn& c : columns) {
        // Numbers can only be a source and text only a title; columns of other types are offered
        // in neither box.
        if (c.type == ColumnType::Float || c.type == ColumnType::Percent)
            sourceBox->addItem(c.name, c.index);
        else if (c.type == ColumnType::String)
            titleBox->addItem(c.name, c.index);
    }
    // A CSV table without a text column titles its bars by their row numbers.
    if (csv && titleBox->count() == 0 && sourceBox->count() > 0)
        titleBox->addItem(tr("row number"), BarLayout::rowNumberTitle);
    colourBox->offerColumns(columns);
}

PlaneStyle BarTab::chosenStyle() const
{
    PlaneStyle style;
    style.colourColumn = colourBox->chosenColumn();
    // the entries stand in BarSort's order
    style.sort = sortBox->currentIndex() > 0 ? sortBox->currentIndex() : BarSort::AsInFile;
    // "all" shows every bar whatever the count says
    style.showCount = showBox->currentIndex() == 2 ? 0 : countEdit->text().toInt();
    style.showBottom = style.showCount > 0 && showBox->currentIndex() == 1;
    style.labelColumn = chosenColumn(labelBox);
    return style;
}

std::vector<int> BarTab::chosenColumns(QString& refusal)
{
    // The columns the user chose, by position: a name may stand for several columns.
    int title = chosenColumn(titleBox);
    // The index is checked first because an empty box has no data, and toInt() would turn that
    // into 0.
    if (titleBox->currentIndex() >= 0 &&
        titleBox->currentData().toInt() == BarLayout::rowNumberTitle)
        title = BarLayout::rowNumberTitle;
    const int source = chosenColumn(sourceBox);
    // The row-number marker is let through by name, so it passes even where it is negative like a
    // missing column.
    if ((title < 0 && title != BarLayout::rowNumberTitle) || source < 0) {
        refusal = tr("cannot add bar chart plane: choose a title and a source column first");
        return {};
    }
    // The title comes first, then the source; an empty list goes with a set refusal.
    return {title, source};
}

// The tip must come in empty: it is not cleared here, and an empty tip at the end is what means
// yes.
bool BarTab::canAdd(QString& tip) const
{
    // A bar chart needs a title and a number column; the tip says which is lacking.
    if (titleBox->count() == 0 && sourceBox->count() == 0)
        tip = tr("Load a data file with a column of numbers to chart");
    else if (sourceBox->count() == 0)
        tip = tr("The data file has no column of numbers to chart");
    else if (titleBox->count() == 0)
        tip = tr("The data file has no text column to title the bars");
    return tip.isEmpty();
}
