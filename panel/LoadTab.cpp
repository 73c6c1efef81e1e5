#include "panel/LoadTab.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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

    pageLayout->addWidget(box, 0);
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
}
