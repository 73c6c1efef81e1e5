#include "app/Window.h"

#include "app/PlaneRecord.h"
#include "app/SceneHistory.h"
#include "app/WindowDocument.h"
#include "app/WindowMenus.h"
#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "data/MapSetJoin.h"
#include "data/TableLoader.h"
#include "interaction/HoverTips.h"
#include "panel/PlaneTabs.h"
#include "panel/StatusLabel.h"
#include "panel/UnmatchedNames.h"
#include "planes/PlaneKinds.h"
#include "view/GLWidget.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

// The plane tabs fill their position fields from the proposal, so it is set before them.
Window::Window()
    : glWidget(new GLWidget(this)), loadTab(new LoadTab),
      planeTabs(PlaneTabs::createAll(nextPlanePos)), pieTab(tabAs<PieTab>(PlaneKind::Pie)),
      barTab(tabAs<BarTab>(PlaneKind::Bar)), landTab(tabAs<MapTab>(PlaneKind::Map)),
      scatterTab(tabAs<ScatterTab>(PlaneKind::Scatter))
{
    auto* layout = new QHBoxLayout;

    tabs = new QTabWidget;
    tabs->insertTab(0, loadTab, tr("load data"));
    // The plane tabs follow in the order of the kinds, each under its kind's title.
    for (PlaneTab* tab : planeTabs)
        tabs->addTab(tab, tr(tab->row->title));
    tabs->setTabPosition(QTabWidget::West);
    tabs->setMaximumWidth(325);

    // The status line stands under the tabs, so a refusal on any tab is seen where it happened.
    statusLabel = new StatusLabel;
    auto* panel = new QWidget;
    auto* panelLayout = new QVBoxLayout;
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(tabs, 1);
    panelLayout->addWidget(statusLabel, 0);
    panel->setLayout(panelLayout);
    panel->setMaximumWidth(325);

    layout->addWidget(panel, 0);
    layout->addWidget(glWidget, 1);
    auto* central = new QWidget;
    central->setLayout(layout);
    setCentralWidget(central);

    setWindowTitle(tr("Plexima"));

    connect(glWidget, &GLWidget::updateGUI, this, &Window::removeItem);
    connect(glWidget, &GLWidget::visibleGUI, this, &Window::setVisibility);
    // How many rows are picked at once; without a pick the line says what the load said.
    connect(glWidget, &GLWidget::pickChanged, this, [this](int rows) {
        statusLabel->setStatus(rows == 0 ? loadStatus : pickedText(rows));
    });

    // A data file dropped anywhere on the window loads like one chosen on the load tab.
    setAcceptDrops(true);
    connect(loadTab, &LoadTab::browseRequested, this, &Window::setInputfile);
    connect(loadTab, &LoadTab::pathEntered, this, &Window::openFile);
    connect(loadTab, &LoadTab::savePictureRequested, this, &Window::savePictureAs);
    connect(loadTab, &LoadTab::saveViewRequested, this, &Window::saveViewAs);
    // A map set chosen on the load tab: the data file loads again, joined to it or refused.
    connect(loadTab, &LoadTab::mapSetChosen, this, [this](const QString& place) {
        glWidget->mapSetChoice = place;
        if (!dataFile.isEmpty())
            loadFile(dataFile);
    });
    connect(loadTab, &LoadTab::bundleChosen, this, [this](int column) {
        const int before = glWidget->bundleColumn();
        glWidget->setBundle(column);
        history->bundleChanged(before, glWidget->bundleColumn());
    });
    connect(loadTab, &LoadTab::findRequested, this, [this](const QString& text) {
        findRows(text);
        // the rows found are a pick like any other
        history->noteInput();
    });
    connect(loadTab, &LoadTab::unmatchedRequested, this, [this] {
        if (!unmatchedNames)
            unmatchedNames = new UnmatchedNames(this);
        const DataTable* table = glWidget->table.get();
        unmatchedNames->showReport(
            table ? MapSetJoin::unmatchedReport(table->notOnMap, table->withoutRow) : QString());
    });
    for (PlaneTab* tab : planeTabs)
        connectPlaneTab(tab);

    loader = new TableLoader(this);
    connect(loader, &TableLoader::progress, this,
            [this](int percent) { statusLabel->setStatus(tr("loading %1 %").arg(percent)); });
    connect(loader, &TableLoader::finished, this, &Window::backgroundLoadDone);
    hoverTips = new HoverTips(glWidget);
    history = new SceneHistory(*this);
    document = new WindowDocument(*this, history->stack);
    menus = new WindowMenus(*this);
}

void Window::connectPlaneTab(PlaneTab* tab)
{
    connect(tab, &PlaneTab::addRequested, this,
            [this, tab](const PlaneRequest& request) { addFromTab(tab, request); });
    connect(tab, &PlaneTab::removeRequested, this, [this, tab](int index) {
        history->noteInput();
        history->planeRemoved(history->editor.removePlane(tab->kind, index));
    });
    connect(tab, &PlaneTab::animateRequested, this, [this, tab](int index) {
        history->noteInput();
        animatePlane(tab->kind, index);
        // recorded as a flight by the zoom icon is
        history->noteInput();
    });
    connect(tab, &PlaneTab::refused, this, &Window::report);
}

PlaneTab* Window::tabOf(int kind) const
{
    for (PlaneTab* tab : planeTabs) {
        if (tab->kind == kind)
            return tab;
    }
    return nullptr;
}

void Window::showProposal()
{
    for (PlaneTab* tab : planeTabs)
        tab->showProposal(nextPlanePos);
}

void Window::updateCommandStates()
{
    for (PlaneTab* tab : planeTabs)
        tab->updateCommandStates();
}

// The panel's commands by the names they always had, each the tab's own.
void Window::addLandPlane()
{
    landTab->requestAdd();
}
void Window::addBarPlane()
{
    barTab->requestAdd();
}
void Window::addPiePlane()
{
    pieTab->requestAdd();
}
void Window::addPieTitle()
{
    pieTab->addColumn();
}
void Window::removeSelectedPieElement()
{
    pieTab->removeColumn();
}
void Window::removeLandPlane()
{
    landTab->requestRemove();
}
void Window::removeBarPlane()
{
    barTab->requestRemove();
}
void Window::removePiePlane()
{
    pieTab->requestRemove();
}
void Window::animateMap()
{
    landTab->requestAnimate();
}
void Window::animateBar()
{
    barTab->requestAnimate();
}
void Window::animatePie()
{
    pieTab->requestAnimate();
}

void Window::findRows(const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    if (!rowSearch.madeFor(glWidget->table))
        rowSearch = RowSearch(glWidget->table, 0);
    const std::vector<int> rows = rowSearch.find(text);
    if (rows.empty()) {
        report(tr("no row's name contains \"%1\"").arg(text));
        return;
    }
    glWidget->setPick(rows);
    report(tr("%1 found: %2")
               .arg(QLatin1Char('"') + text + QLatin1Char('"'), pickedText(int(rows.size()))));
}

QString Window::pickedText(int rows)
{
    return rows == 1 ? tr("1 row picked") : tr("%1 rows picked").arg(rows);
}
