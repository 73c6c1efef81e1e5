#include "app/Window.h"

#include "app/SceneHistory.h"
#include "app/WindowDocument.h"
#include "data/CsvReader.h"
#include "data/DataTable.h"
#include "data/MapSetJoin.h"
#include "data/TableLoader.h"
#include "data/TableReaders.h"
#include "panel/StatusLabel.h"
#include "view/GLWidget.h"
#include "viewfile/ViewFile.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QUrl>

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

QString Window::openFilter()
{
    const QString tables = TableReaders::patterns().join(QLatin1Char(' '));
    QStringList filters;
    filters << tr("Data and view files (%1 *.plexima)").arg(tables)
            << TableReaders::dialogFilters(tr("Data files")) << tr("Views (*.plexima)");
    return filters.join(QStringLiteral(";;"));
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
                         openFilter());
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
        info.size() <= DataTable::maxFileSize()) {
        statusLabel->setStatus(tr("loading %1 %").arg(0));
        // The window shows the file and "loading" before the reader starts: composing the window
        // is the longest thing its thread does during a load, and the reader would take the
        // cores it needs for that.
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
        backgroundPath = path;
        loader->start(path, glWidget->mapSetChoice, glWidget->tableChoices);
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

    for (PlaneTab* tab : planeTabs)
        tab->clearColumns();

    nextPlanePos = {-2.0f, 4.0f, -10.0f};
    showProposal();

    // The last tab's planes go first.
    for (auto tab = planeTabs.rbegin(); tab != planeTabs.rend(); ++tab) {
        (*tab)->listed = 0;
        QComboBox* list = (*tab)->planeBox;
        while (list->count() > 0) {
            int i = list->currentIndex();
            // A list with entries but no current one would otherwise never empty.
            if (i < 0)
                i = list->count() - 1;
            removeFromTab(*tab, i);
        }
    }

    // The columns named x, y and short are the map's anchors and labels, never offered.
    const std::vector<int> types = glWidget->columnTypes();
    std::vector<OfferedColumn> offered;
    for (size_t i = 0; i < names.size() && i < types.size(); ++i) {
        const QString& name = names[i];
        if (name == QLatin1String("x") || name == QLatin1String("y") ||
            name == QLatin1String("short"))
            continue;
        offered.push_back({static_cast<int>(i), name, types[i]});
    }
    // Any text column may name a chart's items, the map set's short names too.
    std::vector<OfferedColumn> labels;
    for (size_t i = 0; i < names.size() && i < types.size(); ++i)
        if (types[i] == ColumnType::String)
            labels.push_back({static_cast<int>(i), names[i], types[i]});
    for (PlaneTab* tab : planeTabs) {
        tab->offerColumns(offered, glWidget->table->csv);
        tab->offerLabelColumns(labels);
        tab->offerRowCount(glWidget->table->getRowCount());
    }
    // the links are bundled by a column of text, none after a load
    std::vector<std::pair<int, QString>> texts;
    for (const OfferedColumn& column : offered) {
        if (column.type == ColumnType::String)
            texts.emplace_back(column.index, column.name);
    }
    loadTab->offerBundleColumns(texts);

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
    // the map set this table was joined to, which a view may have named, not the last choice
    loadTab->showMapSets(MapSetJoin::mapSetsNear(dataFile), glWidget->table->mapSetChoice);
    loadTab->unmatchedButton->setEnabled(!glWidget->table->notOnMap.isEmpty() ||
                                         !glWidget->table->withoutRow.isEmpty());

    tabs->setCurrentIndex(1);
    // a load starts a new history; a view's is started once its planes stand
    if (history->paused == 0) {
        history->restart();
        document->opened(path, false);
    }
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
