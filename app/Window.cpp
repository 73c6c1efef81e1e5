#include "app/Window.h"

#include "data/TableLoader.h"
#include "interaction/HoverTips.h"
#include "panel/StatusLabel.h"
#include "view/GLWidget.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

Window::Window()
{
    glWidget = new GLWidget(this);
    auto* layout = new QHBoxLayout;

    nextPlanePos = {-2.0f, 4.0f, -10.0f};
    mapCount = barCount = pieCount = 0;
    panelUnlocked = true;

    createLoadTab();
    createPieTab();
    createBarTab();
    createLandTab();

    tabs = new QTabWidget;
    tabs->insertTab(0, loadPage, tr("load data"));
    tabs->insertTab(1, landPage, tr("landscape"));
    tabs->insertTab(2, barPage, tr("bar chart"));
    tabs->insertTab(3, piePage, tr("pie chart"));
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
    setLayout(layout);

    setWindowTitle(tr("Plexima"));

    connect(glWidget, &GLWidget::updateGUI, this, &Window::removeItem);
    connect(glWidget, &GLWidget::visibleGUI, this, &Window::setVisibility);

    loader = new TableLoader(this);
    connect(loader, &TableLoader::progress, this,
            [this](int percent) { statusLabel->setStatus(tr("loading %1 %").arg(percent)); });
    connect(loader, &TableLoader::finished, this, &Window::backgroundLoadDone);
    hoverTips = new HoverTips(glWidget);
    connectCommandStates();
    createSaveShortcuts();
}
