#include "panel/LoadTab.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

LoadTab::LoadTab(QWidget* parent) : QWidget(parent)
{
    auto* pageLayout = new QVBoxLayout;

    fileEdit = new QLineEdit(QDir::toNativeSeparators(QDir::rootPath()));
    fileEdit->setMinimumWidth(150);
    // A file dropped on the field loads it rather than pasting its address into the text.
    fileEdit->setAcceptDrops(false);

    browseButton = new QPushButton(tr("..."));
    browseButton->setMaximumWidth(50);

    auto* box = new QGroupBox(tr("load data"));
    auto* grid = new QGridLayout;
    grid->addWidget(fileEdit, 0, 0, 1, 3);
    grid->addWidget(browseButton, 0, 4, 1, 1);
    box->setLayout(grid);

    // Pictures and views out of the window.
    savePictureButton = new QPushButton(tr("save picture\u2026"));
    savePictureButton->setToolTip(tr("Save the 3D view as a PNG picture (Ctrl+S)"));
    saveViewButton = new QPushButton(tr("save view\u2026"));
    saveViewButton->setToolTip(
        tr("Save the data file's name and every plane as a view file (Ctrl+Shift+S)"));
    auto* saveBox = new QGroupBox(tr("save"));
    auto* saveLayout = new QVBoxLayout;
    saveLayout->addWidget(savePictureButton);
    saveLayout->addWidget(saveViewButton);
    saveBox->setLayout(saveLayout);

    // The map set a CSV file without places of its own is joined to.
    mapSetBox = new QComboBox;
    mapSetBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    mapSetBox->setMinimumContentsLength(16);
    mapSetBox->setToolTip(tr("The map set whose regions a CSV file's first column names"));
    unmatchedButton = new QPushButton(tr("unmatched names\u2026"));
    unmatchedButton->setToolTip(tr("The names the join left unmatched, both ways"));
    unmatchedButton->setEnabled(false);
    auto* mapSetGroup = new QGroupBox(tr("map set\u2026"));
    auto* mapSetLayout = new QVBoxLayout;
    mapSetLayout->addWidget(mapSetBox);
    mapSetLayout->addWidget(unmatchedButton);
    mapSetGroup->setLayout(mapSetLayout);
    showMapSets({}, QString());

    // The links between the planes, gathered by a column of text.
    bundleBox = new QComboBox;
    bundleBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    bundleBox->setMinimumContentsLength(12);
    bundleBox->setToolTip(
        tr("Links of rows that share this column's text run together as one rope"));
    auto* bundleLabel = new QLabel(tr("bundle"));
    bundleLabel->setBuddy(bundleBox);
    auto* linksGroup = new QGroupBox(tr("links"));
    auto* linksLayout = new QHBoxLayout;
    linksLayout->addWidget(bundleLabel);
    linksLayout->addWidget(bundleBox, 1);
    linksGroup->setLayout(linksLayout);
    offerBundleColumns({});

    // Rows found by name, case and accents ignored.
    findEdit = new QLineEdit;
    findEdit->setPlaceholderText(tr("a name, or part of one"));
    findEdit->setToolTip(tr("Enter picks every row whose name (its first column) contains this "
                            "text, case and accents ignored"));
    findEdit->setClearButtonEnabled(true);
    auto* findGroup = new QGroupBox(tr("find rows"));
    auto* findLayout = new QHBoxLayout;
    findLayout->addWidget(findEdit, 1);
    findGroup->setLayout(findLayout);

    pageLayout->addWidget(box, 0);
    pageLayout->addWidget(mapSetGroup, 0);
    pageLayout->addWidget(linksGroup, 0);
    pageLayout->addWidget(findGroup, 0);
    pageLayout->addWidget(saveBox, 0);
    pageLayout->addStretch(1);
    setLayout(pageLayout);

    connect(browseButton, &QPushButton::clicked, this, &LoadTab::browseRequested);
    // A path typed into the field opens on Enter, as if chosen in the dialog.
    connect(fileEdit, &QLineEdit::returnPressed, this, [this] {
        const QString typed = QDir::fromNativeSeparators(fileEdit->text());
        if (!typed.isEmpty())
            emit pathEntered(typed);
    });
    connect(savePictureButton, &QPushButton::clicked, this, &LoadTab::savePictureRequested);
    connect(saveViewButton, &QPushButton::clicked, this, &LoadTab::saveViewRequested);
    connect(mapSetBox, &QComboBox::activated, this, &LoadTab::mapSetPicked);
    connect(unmatchedButton, &QPushButton::clicked, this, &LoadTab::unmatchedRequested);
    connect(findEdit, &QLineEdit::returnPressed, this,
            [this] { emit findRequested(findEdit->text()); });
    connect(bundleBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { emit bundleChosen(bundleBox->itemData(index).toInt()); });
}

void LoadTab::offerBundleColumns(const std::vector<std::pair<int, QString>>& columns)
{
    // Without the blocker, clear() would report index -1, whose missing data reads as 0 and so
    // names column 0, and the first addItem would report "none".
    const QSignalBlocker blocker(bundleBox);
    bundleBox->clear();
    bundleBox->addItem(tr("none"), -1);
    for (const auto& [index, name] : columns)
        bundleBox->addItem(name, index);
    bundleBox->setCurrentIndex(0);
}

bool LoadTab::chooseBundle(int column)
{
    // The search is by column index, not by list position: with text columns 2 and 5 on offer,
    // column 5 is entry 2. -1 finds "none". Choosing the entry that is already current returns
    // true but emits nothing.
    const int entry = bundleBox->findData(column);
    if (entry < 0)
        return false;
    bundleBox->setCurrentIndex(entry);
    return true;
}

void LoadTab::showMapSets(const QStringList& near, const QString& chosen)
{
    const QSignalBlocker blocker(mapSetBox);
    // folders chosen before stay on the list
    QStringList places = near;
    // Entries 1 to count - 2 are the places; the first and last are fixed and carry no path. They
    // must be read before clear() below. An empty list, as on the first call, skips the loop.
    for (int i = 1; i + 1 < mapSetBox->count(); ++i) {
        const QString place = mapSetBox->itemData(i).toString();
        if (!places.contains(place))
            places << place;
    }
    if (!chosen.isEmpty() && !places.contains(chosen))
        places << chosen;
    mapSetBox->clear();
    mapSetBox->addItem(tr("beside the data file"), QString());
    for (const QString& place : places) {
        // A folder /maps/europe is shown as "europe/", a data file /maps/europe/towns.csv as
        // "europe/towns.csv". The full path goes into the entry's data and tooltip, since two
        // places may share a label.
        const QFileInfo info(place);
        mapSetBox->addItem(info.isDir() ? info.fileName() + QLatin1Char('/')
                                        : info.dir().dirName() + QLatin1Char('/') + info.fileName(),
                           place);
        mapSetBox->setItemData(mapSetBox->count() - 1, QDir::toNativeSeparators(place),
                               Qt::ToolTipRole);
    }
    mapSetBox->addItem(tr("choose a folder\u2026"), QString());
    // With A and B near, C kept from before and D chosen, the places fill entries 1 to 4 and
    // lastMapSet becomes 4.
    lastMapSet = chosen.isEmpty() ? 0 : std::max(0, mapSetBox->findData(chosen));
    mapSetBox->setCurrentIndex(lastMapSet);
}

void LoadTab::mapSetPicked(int index)
{
    if (index == mapSetBox->count() - 1) {
        const QString folder =
            chooseFolder ? chooseFolder()
                         : QFileDialog::getExistingDirectory(this, tr("Choose a map set folder"));
        if (folder.isEmpty()) {
            // lastMapSet still holds the entry from before the pick, because only a completed
            // choice changes it.
            mapSetBox->setCurrentIndex(lastMapSet);
            return;
        }
        // Places are compared as text, so an absolute path keeps one folder from being listed
        // under two spellings, relative and absolute.
        const QString place = QFileInfo(folder).absoluteFilePath();
        QStringList near;
        for (int i = 1; i + 1 < mapSetBox->count(); ++i)
            near << mapSetBox->itemData(i).toString();
        // Refilling comes before the signal, so that a receiver finds the new place already listed
        // and selected.
        showMapSets(near, place);
        emit mapSetChosen(place);
        return;
    }
    // The first entry's data is an empty string, which is what the signal sends for a map set
    // beside the data file.
    lastMapSet = index;
    emit mapSetChosen(mapSetBox->itemData(index).toString());
}
