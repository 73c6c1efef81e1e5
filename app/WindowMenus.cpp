#include "app/WindowMenus.h"

#include "app/CommandLine.h"
#include "app/KeysDialog.h"
#include "app/SceneHistory.h"
#include "app/Window.h"
#include "app/WindowDocument.h"
#include "planes/PlaneKinds.h"
#include "view/GLWidget.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabWidget>

WindowMenus::WindowMenus(Window& w) : QObject(&w), window(w)
{
    buildFile();
    buildEdit();
    buildView();
    buildHelp();
    connect(window.document, &WindowDocument::recentChanged, this, &WindowMenus::fillRecent);
    fillRecent();
    updateStates();
}

void WindowMenus::buildFile()
{
    fileMenu = window.menuBar()->addMenu(tr("&File"));
    openAction = fileMenu->addAction(tr("&Open…"));
    openAction->setShortcuts(QKeySequence::Open);
    connect(openAction, &QAction::triggered, this, [this] {
        // the load tab is greyed while a plane is shown flat
        if (window.panelUnlocked)
            window.setInputfile();
    });
    recentMenu = fileMenu->addMenu(tr("Open &Recent"));
    clearRecentAction = new QAction(tr("&Clear Menu"), this);
    connect(clearRecentAction, &QAction::triggered, this, [this] {
        window.document->recent.clear();
        fillRecent();
    });
    fileMenu->addSeparator();
    saveViewAction = fileMenu->addAction(tr("&Save View"));
    connect(saveViewAction, &QAction::triggered, &window, &Window::saveView);
    saveViewAsAction = fileMenu->addAction(tr("Save View &As…"));
    // Ctrl+Shift+S saved the view before the window had menus, and still does, also where
    // the desktop's own keys for saving as are others (or none)
    QList<QKeySequence> saveAsKeys = QKeySequence::keyBindings(QKeySequence::SaveAs);
    const QKeySequence saveAs(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    if (!saveAsKeys.contains(saveAs))
        saveAsKeys.prepend(saveAs);
    saveViewAsAction->setShortcuts(saveAsKeys);
    connect(saveViewAsAction, &QAction::triggered, &window, &Window::saveViewAs);
    // Ctrl+S saved the picture before the window had menus, and still does.
    savePictureAction = fileMenu->addAction(tr("Save &Picture…"));
    savePictureAction->setShortcuts(QKeySequence::Save);
    connect(savePictureAction, &QAction::triggered, &window, &Window::savePictureAs);
    fileMenu->addSeparator();
    quitAction = fileMenu->addAction(tr("&Quit"));
    QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    quitKeys += QKeySequence::keyBindings(QKeySequence::Close);
    quitAction->setShortcuts(quitKeys);
    quitAction->setMenuRole(QAction::QuitRole);
    connect(quitAction, &QAction::triggered, &window, &Window::close);
    connect(fileMenu, &QMenu::aboutToShow, this, &WindowMenus::updateStates);
}

void WindowMenus::buildEdit()
{
    editMenu = window.menuBar()->addMenu(tr("&Edit"));
    QUndoStack& stack = window.history->stack;
    undoAction = editMenu->addAction(tr("&Undo"));
    undoAction->setShortcuts(QKeySequence::Undo);
    redoAction = editMenu->addAction(tr("&Redo"));
    redoAction->setShortcuts(QKeySequence::Redo);
    connect(undoAction, &QAction::triggered, window.history, &SceneHistory::undo);
    connect(redoAction, &QAction::triggered, window.history, &SceneHistory::redo);
    const auto showStack = [this, &stack] {
        undoAction->setEnabled(stack.canUndo());
        redoAction->setEnabled(stack.canRedo());
        undoAction->setText(stack.canUndo() ? tr("&Undo %1").arg(stack.undoText()) : tr("&Undo"));
        redoAction->setText(stack.canRedo() ? tr("&Redo %1").arg(stack.redoText()) : tr("&Redo"));
    };
    connect(&stack, &QUndoStack::indexChanged, this, showStack);
    connect(&stack, &QUndoStack::cleanChanged, this, showStack);
    showStack();
    editMenu->addSeparator();
    applyChoicesAction = editMenu->addAction(tr("&Apply Choices to Plane"));
    applyChoicesAction->setStatusTip(
        tr("Give the plane chosen in the tab's list the tab's colour, sort and top choices"));
    connect(applyChoicesAction, &QAction::triggered, &window, &Window::applyTabChoices);
    connect(editMenu, &QMenu::aboutToShow, this, &WindowMenus::updateStates);
}

void WindowMenus::buildView()
{
    viewMenu = window.menuBar()->addMenu(tr("&View"));
    // the camera: every plane in view (as Home in the view does), and the opening view
    fitAllAction = viewMenu->addAction(tr("&Fit All"));
    fitAllAction->setShortcut(QKeySequence(Qt::Key_Home));
    connect(fitAllAction, &QAction::triggered, window.glWidget, &GLWidget::fitAll);
    resetCameraAction = viewMenu->addAction(tr("&Reset Camera"));
    connect(resetCameraAction, &QAction::triggered, window.glWidget, &GLWidget::resetCamera);
    viewMenu->addSeparator();
    // the panel's tabs, under their titles: the load tab, then one per kind of plane
    for (int i = 0; i < window.tabs->count(); ++i) {
        QAction* action = viewMenu->addAction(window.tabs->tabText(i));
        if (i < 9)
            action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)));
        connect(action, &QAction::triggered, this, [this, i] {
            if (window.tabs->isTabEnabled(i))
                window.tabs->setCurrentIndex(i);
        });
        tabActions.push_back(action);
    }
    connect(viewMenu, &QMenu::aboutToShow, this, &WindowMenus::updateStates);
}

void WindowMenus::buildHelp()
{
    helpMenu = window.menuBar()->addMenu(tr("&Help"));
    keysAction = helpMenu->addAction(tr("&Keyboard and Mouse"));
    keysAction->setShortcuts(QKeySequence::HelpContents);
    connect(keysAction, &QAction::triggered, this, [this] {
        if (!keysDialog)
            keysDialog = new KeysDialog(allActions(), &window);
        keysDialog->show();
        keysDialog->raise();
    });
    aboutAction = helpMenu->addAction(tr("&About Plexima"));
    aboutAction->setMenuRole(QAction::AboutRole);
    connect(aboutAction, &QAction::triggered, this, [this] {
        auto* box = new QMessageBox(QMessageBox::NoIcon, tr("About Plexima"), aboutText(),
                                    QMessageBox::Close, &window);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
}

QString WindowMenus::aboutText()
{
    return tr("%1\n\nOne table of data as several 2D charts standing as planes in a 3D view, "
              "linked by curves between the items that stand for the same row.")
        .arg(CommandLine::versionText());
}

QList<QAction*> WindowMenus::allActions() const
{
    QList<QAction*> actions;
    for (const QMenu* menu : {fileMenu, editMenu, viewMenu, helpMenu}) {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && !action->menu())
                actions << action;
        }
    }
    return actions;
}

QList<QAction*> WindowMenus::recentActions() const
{
    QList<QAction*> entries;
    for (QAction* action : recentMenu->actions()) {
        if (action->data().isValid())
            entries << action;
    }
    return entries;
}

void WindowMenus::fillRecent()
{
    for (QAction* action : recentActions())
        delete action;
    recentMenu->clear();
    const QStringList files = window.document->recent.files();
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files.at(i);
        // the number is the entry's key; a name's own & must not become one
        QString name = QFileInfo(file).fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry =
            recentMenu->addAction(i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(name) : name);
        entry->setData(file);
        entry->setToolTip(QDir::toNativeSeparators(file));
        entry->setStatusTip(QDir::toNativeSeparators(file));
        connect(entry, &QAction::triggered, this, [this, file] { openRecent(file); });
    }
    recentMenu->addSeparator();
    recentMenu->addAction(clearRecentAction);
    recentMenu->setToolTipsVisible(true);
    clearRecentAction->setEnabled(!files.isEmpty());
    recentMenu->setEnabled(!files.isEmpty() && window.panelUnlocked);
}

void WindowMenus::openRecent(const QString& path)
{
    if (!window.panelUnlocked)
        return;
    if (!QFileInfo::exists(path)) {
        // a file moved or deleted since is not offered again
        window.report(
            tr("cannot open %1: it is no longer there").arg(QDir::toNativeSeparators(path)));
        window.document->recent.remove(path);
        fillRecent();
        return;
    }
    window.openFile(path);
}

void WindowMenus::updateStates()
{
    openAction->setEnabled(window.panelUnlocked);
    recentMenu->setEnabled(!window.document->recent.files().isEmpty() && window.panelUnlocked);
    for (size_t i = 0; i < tabActions.size(); ++i)
        tabActions[i]->setEnabled(window.tabs->isTabEnabled(static_cast<int>(i)));
    applyChoicesAction->setEnabled(window.canApplyTabChoices());
}
