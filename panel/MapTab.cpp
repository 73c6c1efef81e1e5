#include "panel/MapTab.h"

#include "common/SceneTypes.h"
#include "panel/ColourChooser.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

MapTab::MapTab(const Point3& proposal, QWidget* parent) : PlaneTab(PlaneKind::Map, parent)
{
    colourBox = new ColourChooser;
    scaleBox = new QComboBox;
    for (int c = ColourClassing::Continuous; c <= ColourClassing::NaturalBreaks; ++c)
        scaleBox->addItem(tr(ColourClassing::name(c)), c);
    classesBox = new QSpinBox;
    classesBox->setRange(ColourClassing::fewestClasses, ColourClassing::mostClasses);
    classesBox->setValue(ColourClassing::defaultClasses);
    classesBox->setToolTip(tr("the number of classes"));
    dotsBox = new QComboBox;
    for (int d = MapDots::Auto; d <= MapDots::None; ++d)
        dotsBox->addItem(tr(MapDots::name(d)), d);
    dotsBox->setToolTip(tr("auto: on a coloured map, only the dots of rows highlighted, picked or "
                           "linked"));
    createCommonWidgets();
    build(proposal);
    // the scale and its classes mean something only for a coloured map
    const auto follow = [this] {
        const bool coloured = colourBox->chosenColumn() >= 0;
        scaleBox->setEnabled(coloured);
        classesBox->setEnabled(coloured && scaleBox->currentIndex() > 0);
    };
    connect(colourBox, &QComboBox::currentIndexChanged, this, follow);
    connect(scaleBox, &QComboBox::currentIndexChanged, this, follow);
    follow();
}

int MapTab::addChoosers(QGridLayout* grid)
{
    auto* colourLabel = new QLabel(tr("colour"));
    colourLabel->setMaximumWidth(50);
    colourBox->setMaximumWidth(115);
    grid->addWidget(colourLabel, 0, 0, 1, 3);
    grid->addWidget(colourBox, 0, 3, 1, 1);

    auto* scaleLabel = new QLabel(tr("scale"));
    scaleLabel->setMaximumWidth(50);
    scaleBox->setMaximumWidth(115);
    grid->addWidget(scaleLabel, 1, 0, 1, 3);
    grid->addWidget(scaleBox, 1, 3, 1, 1);
    auto* classesLabel = new QLabel(tr("classes"));
    classesLabel->setMaximumWidth(50);
    classesBox->setMaximumWidth(115);
    grid->addWidget(classesLabel, 2, 0, 1, 3);
    grid->addWidget(classesBox, 2, 3, 1, 1);

    auto* dotsLabel = new QLabel(tr("dots"));
    dotsLabel->setMaximumWidth(50);
    dotsBox->setMaximumWidth(115);
    grid->addWidget(dotsLabel, 3, 0, 1, 3);
    grid->addWidget(dotsBox, 3, 3, 1, 1);
    return 4;
}

void MapTab::clearColumns()
{
    colourBox->clearColumns();
}

void MapTab::offerColumns(const std::vector<OfferedColumn>& columns, bool)
{
    colourBox->offerColumns(columns);
}

PlaneStyle MapTab::chosenStyle() const
{
    PlaneStyle style;
    style.colourColumn = colourBox->chosenColumn();
    if (style.colourColumn >= 0) {
        style.classing = scaleBox->currentData().toInt();
        style.classes = style.classing == ColourClassing::Continuous
                            ? ColourClassing::defaultClasses
                            : classesBox->value();
    }
    style.dots = dotsBox->currentData().toInt();
    return style;
}
