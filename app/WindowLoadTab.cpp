#include "app/Window.h"

#include "common/SceneTypes.h"
#include "data/CsvReader.h"
#include "data/DataTable.h"
#include "data/TableLoader.h"
#include "panel/PanelNumbers.h"
#include "panel/StatusLabel.h"
#include "planes/BarLayout.h"
#include "view/GLWidget.h"
#include "viewfile/ViewFile.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The first local file among dropped URLs, or an empty string.
QString droppedFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

QString sizeText(int rows, int columns)
{
    const QString rowText = rows == 1 ? Window::tr("1 row") : Window::tr("%1 rows").arg(rows);
    const QString columnText =
        columns == 1 ? Window::tr("1 column") : Window::tr("%1 columns").arg(columns);
    return rowText + QStringLiteral(", ") + columnText;
}

} // namespace

void Window::createLoadTab()
{
    loadPage = new QWidget;
    // A data file dropped anywhere on the window loads like one chosen here.
    setAcceptDrops(true);
    auto* pageLayout = new QVBoxLayout;

    fileEdit = new QLineEdit(QDir::toNativeSeparators(QDir::rootPath()));
    fileEdit->setMinimumWidth(150);
    // A file dropped on the field loads it rather than pasting its address into the text.
    fileEdit->setAcceptDrops(false);

    auto* browseButton = new QPushButton(tr("..."));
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
    loadPage->setLayout(pageLayout);

    connect(browseButton, &QPushButton::clicked, this, &Window::setInputfile);
    // A path typed into the field loads on Enter, as if chosen in the dialog.
    connect(fileEdit, &QLineEdit::returnPressed, this, [this] {
        const QString typed = QDir::fromNativeSeparators(fileEdit->text());
        if (!typed.isEmpty())
            openFile(typed);
    });
    connect(savePictureButton, &QPushButton::clicked, this, &Window::savePictureAs);
    connect(saveViewButton, &QPushButton::clicked, this, &Window::saveViewAs);
}

void Window::setInputfile()
{
    // The dialog takes the keyboard, and with it the Control key's release.
    glWidget->endNavigation();
    const QString path =
        chooseFile ? chooseFile()
                   : QFileDialog::getOpenFileName(
                         this, tr("Choose a file to open"),
                         dataFile.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : QFileInfo(dataFile).absolutePath(),
                         tr("Data and view files (*.txt *.csv *.tsv *.plexima);;"
                            "Data files (*.txt *.csv *.tsv);;Views (*.plexima)"));
    if (path.isEmpty())
        return;
    openFile(path);
}

bool Window::openFile(const QString& path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("plexima"), Qt::CaseInsensitive) == 0)
        return openViewFile(path);
    return loadFile(path);
}

bool Window::loadFile(const QString& path)
{
    fileEdit->setText(path);
    pendingView.reset();
    const QFileInfo info(path);
    // a file too large to load is refused at once, unread
    if (info.isFile() && info.size() >= backgroundLoadBytes &&
        info.size() <= DataTable::maxFileSize) {
        statusLabel->setStatus(tr("loading %1 %").arg(0));
        // The window shows the file and "loading" before the reader starts: composing the window
        // is the longest thing its thread does during a load, and the reader would take the
        // cores it needs for that.
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
        backgroundPath = path;
        loader->start(path, glWidget->mapSetChoice);
        return true;
    }
    return loadFileNow(path);
}

bool Window::loadFileNow(const QString& path)
{
    fileEdit->setText(path);
    pendingView.reset();
    loader->cancel();
    return finishLoad(glWidget->loadData(path), path);
}

bool Window::loadRunning() const
{
    return loader->running();
}

void Window::backgroundLoadDone(std::shared_ptr<DataTable> table, bool read)
{
    bool shown = false;
    if (pendingView) {
        const std::shared_ptr<ViewFile> view = std::move(pendingView);
        pendingView.reset();
        shown = showView(*view, pendingViewPath, backgroundPath, std::move(table), read);
    } else {
        shown = finishLoad(glWidget->takeTable(std::move(table), read), backgroundPath);
    }
    if (!shown)
        emit openRefused(statusLabel->text());
}

bool Window::finishLoad(bool read, const QString& path)
{
    if (!read) {
        // The table has written its line; the panel keeps everything else as it was.
        const QString reason = glWidget->lastLoadMessage().simplified();
        statusLabel->setStatus(reason.isEmpty() ? tr("the file could not be loaded") : reason);
        return false;
    }

    const std::vector<QString> names = glWidget->columnNames();

    while (pieTitleBox->count() > 0 || barSourceBox->count() > 0) {
        pieTitleBox->removeItem(0);
        barSourceBox->removeItem(0);
    }
    barTitleBox->clear();

    nextPlanePos = {-2.0f, 4.0f, -10.0f};
    showProposal();

    for (const auto& [kind, w] : planeTabs)
        *w.counter = 0;

    // The last tab's planes go first.
    for (auto tab = planeTabs.rbegin(); tab != planeTabs.rend(); ++tab) {
        const int kind = tab->first;
        QComboBox* list = tab->second.planeBox;
        while (list->count() > 0) {
            int i = list->currentIndex();
            // A list with entries but no current one would otherwise never empty.
            if (i < 0)
                i = list->count() - 1;
            glWidget->removePlane(kind, i);
            list->removeItem(i);
            planeEntryRemoved(kind, i);
        }
    }

    const std::vector<int> types = glWidget->columnTypes();
    for (size_t i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        if (name == QLatin1String("x") || name == QLatin1String("y") ||
            name == QLatin1String("short"))
            continue;
        if (i >= types.size())
            continue;
        // Each entry carries its column's position: names may repeat, positions do not.
        const int column = static_cast<int>(i);
        if (types[i] == ColumnType::Float || types[i] == ColumnType::Percent) {
            pieTitleBox->addItem(name, column);
            barSourceBox->addItem(name, column);
        } else if (types[i] == ColumnType::String) {
            barTitleBox->addItem(name, column);
        }
    }
    // A CSV table without a text column titles its bars by their row numbers.
    if (glWidget->table->csv && barTitleBox->count() == 0 && barSourceBox->count() > 0)
        barTitleBox->addItem(tr("row number"), BarLayout::rowNumberTitle);
    // The pie's list keeps the names chosen for an earlier file; each now stands for the first
    // column of that name the chooser offers, or for none.
    for (int entry = 0; entry < pieSourceBox->count(); ++entry) {
        const int offered = pieTitleBox->findText(pieSourceBox->itemText(entry),
                                                  Qt::MatchExactly | Qt::MatchCaseSensitive);
        pieSourceBox->setItemData(entry,
                                  offered >= 0 ? pieTitleBox->itemData(offered) : QVariant());
    }

    QString status = sizeText(glWidget->table->getRowCount(), static_cast<int>(names.size()));
    // what a CSV file's columns were taken for
    if (glWidget->table->csv)
        status += QStringLiteral(": ") + CsvReader::typeSummary(types);
    const QString warning = glWidget->lastLoadMessage().simplified();
    if (!warning.isEmpty())
        status += QStringLiteral("; ") + warning;
    loadStatus = status;
    dataFile = QFileInfo(path).absoluteFilePath();
    statusLabel->setStatus(status);

    tabs->setCurrentIndex(1);
    return true;
}

void Window::dragEnterEvent(QDragEnterEvent* event)
{
    // The load tab is greyed while a plane is shown flat; a drop must not load behind it.
    if (panelUnlocked && !droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Window::dropEvent(QDropEvent* event)
{
    const QString path = droppedFile(event->mimeData());
    if (!panelUnlocked || path.isEmpty())
        return;
    event->acceptProposedAction();
    openFile(path);
}
