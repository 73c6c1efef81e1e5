// The main window as a desktop program's: its menus and their keys, the recent files, the title
// that names the file and marks a changed scene, and the question before closing on changes.
#include "PanelFixture.h"
#include "TestSupport.h"

#include "app/KeysDialog.h"
#include "app/SceneHistory.h"
#include "app/WindowDocument.h"
#include "app/WindowMenus.h"
#include "panel/StatusLabel.h"
#include "view/PlaneScene.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using PanelFixture::makeWindow;

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void menus();
    void keys_data();
    void keys();
    void keysDialogListsEveryShortcut();
    void recentFiles();
    void recentFileGoneIsDropped();
    void titleNamesTheFileAndMarksChanges();
    void saveViewWritesTheViewOpened();
    void questionOnClose_data();
    void questionOnClose();

private:
    // Every text of a menu's entries, without separators.
    static QStringList texts(const QMenu* menu)
    {
        QStringList list;
        for (const QAction* a : menu->actions())
            if (!a->isSeparator())
                list << a->text();
        return list;
    }
    QString dataFile(const QString& name)
    {
        return TestSupport::writeTempFile(name, PanelFixture::regions);
    }
    std::unique_ptr<Window> window;
};

void MainWindowTest::initTestCase()
{
    // the settings live in the test folder, never the user's
    QVERIFY(QStandardPaths::isTestModeEnabled());
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("PleximaTest"));
}

void MainWindowTest::init()
{
    window = makeWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    window->document->recent.clear();
    window->menus->fillRecent();
    QVERIFY(TestSupport::activate(*window));
}

void MainWindowTest::cleanup()
{
    window.reset();
}

void MainWindowTest::menus()
{
    Window& w = *window;
    const QList<QAction*> bar = w.menuBar()->actions();
    QStringList titles;
    for (const QAction* a : bar)
        titles << a->text();
    QCOMPARE(titles, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"),
                                  QStringLiteral("&View"), QStringLiteral("&Help")}));
    WindowMenus& m = *w.menus;
    QCOMPARE(texts(m.fileMenu),
             (QStringList{QStringLiteral("&Open…"), QStringLiteral("Open &Recent"),
                          QStringLiteral("&Save View"), QStringLiteral("Save View &As…"),
                          QStringLiteral("Save &Picture…"), QStringLiteral("&Quit")}));
    QCOMPARE(texts(m.editMenu), (QStringList{QStringLiteral("&Undo"), QStringLiteral("&Redo"),
                                             QStringLiteral("&Apply Choices to Plane")}));
    QCOMPARE(texts(m.helpMenu), (QStringList{QStringLiteral("&Keyboard and Mouse"),
                                             QStringLiteral("&About Plexima")}));
    // one entry per tab, by the tab's title: the load tab, then one per kind of plane
    QStringList tabs;
    for (int i = 0; i < w.tabs->count(); ++i)
        tabs << w.tabs->tabText(i);
    QCOMPARE(texts(m.viewMenu).mid(texts(m.viewMenu).size() - tabs.size()), tabs);
    // the camera's two: every plane in view, and back to the opening view
    QCOMPARE(texts(m.viewMenu).mid(0, 2),
             (QStringList{QStringLiteral("&Fit All"), QStringLiteral("&Reset Camera")}));
    QCOMPARE(m.fitAllAction->shortcut(), QKeySequence(Qt::Key_Home));
    QVERIFY(w.openFile(QFINDTESTDATA("../examples/usa-states.plexima")));
    QVERIFY(QTest::qWaitFor(
        [&w] { return w.glWidget->scene->planeCount() == 3 && w.viewSettled(); }, 20000));
    QVERIFY(w.glWidget->camera().isOpening());
    m.fitAllAction->trigger();
    QVERIFY(!w.glWidget->camera().isOpening());
    m.resetCameraAction->trigger();
    QVERIFY(w.glWidget->camera().isOpening());

    // the desktop's own keys
    QCOMPARE(m.openAction->shortcut(), QKeySequence(QKeySequence::Open));
    QCOMPARE(m.savePictureAction->shortcut(), QKeySequence(QKeySequence::Save));
    QVERIFY(m.saveViewAsAction->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Shift+S"))));
    QVERIFY(m.quitAction->shortcuts().contains(QKeySequence(QKeySequence::Quit)));
    QVERIFY(m.quitAction->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+W"))));
    QCOMPARE(m.undoAction->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
    QCOMPARE(m.redoAction->shortcuts(), QKeySequence::keyBindings(QKeySequence::Redo));
    QCOMPARE(m.keysAction->shortcut(), QKeySequence(QKeySequence::HelpContents));
    // no two actions share a key: a shared key would do neither
    QSet<QString> keys;
    for (const QAction* a : m.allActions())
        for (const QKeySequence& key : a->shortcuts())
            QVERIFY2(!keys.contains(key.toString()) && (keys.insert(key.toString()), true),
                     qPrintable(key.toString()));

    // nothing to undo at the start; the menu's about box names the version
    QVERIFY(!m.undoAction->isEnabled() && !m.redoAction->isEnabled());
    QVERIFY(WindowMenus::aboutText().startsWith(QStringLiteral("plexima ")));
}

void MainWindowTest::keys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("does");
    QTest::newRow("open") << "Ctrl+O"
                          << "asks for a file";
    QTest::newRow("open while flat") << "Ctrl+O"
                                     << "nothing while a plane is flat";
    QTest::newRow("tab") << "Ctrl+3"
                         << "shows the bar chart tab";
    QTest::newRow("tab while flat") << "Ctrl+1"
                                    << "nothing while a plane is flat";
    QTest::newRow("help") << "F1"
                          << "shows the keys";
    QTest::newRow("quit") << "Ctrl+Q"
                          << "closes the window";
    QTest::newRow("close") << "Ctrl+W"
                           << "closes the window";
    QTest::newRow("undo") << "Ctrl+Z"
                          << "takes the plane back";
    QTest::newRow("redo") << "Ctrl+Shift+Z"
                          << "makes the plane again";
}

// Each key works with the keyboard in the 3D view, which takes every key it gets.
void MainWindowTest::keys()
{
    QFETCH(QString, keys);
    QFETCH(QString, does);
    Window& w = *window;
    QVERIFY(w.loadFileNow(dataFile(QStringLiteral("keys.txt"))));
    QTest::mouseClick(w.landAddButton, Qt::LeftButton);
    if (does.contains(QLatin1String("flat"))) {
        QTest::mouseClick(w.landAnimateButton, Qt::LeftButton);
        QVERIFY(!w.panelUnlocked);
    }
    if (keys == QLatin1String("Ctrl+Shift+Z"))
        w.history->undo();
    int asked = 0;
    w.chooseFile = [&asked] {
        ++asked;
        return QString();
    };
    w.document->askToSave = [] { return QMessageBox::Discard; };
    const int tabBefore = w.tabs->currentIndex();
    const int planesBefore = w.glWidget->scene->planeCount();
    w.glWidget->setFocus();
    QTRY_VERIFY(w.glWidget->hasFocus());
    QTest::keySequence(w.glWidget, QKeySequence(keys));

    if (does == QLatin1String("asks for a file"))
        QCOMPARE(asked, 1);
    else if (does == QLatin1String("shows the bar chart tab"))
        QCOMPARE(w.tabs->currentWidget(), w.barPage);
    else if (does == QLatin1String("shows the keys"))
        QTRY_VERIFY(w.menus->keysDialog && w.menus->keysDialog->isVisible());
    else if (does == QLatin1String("closes the window"))
        QTRY_VERIFY(!w.isVisible());
    else if (does == QLatin1String("takes the plane back"))
        QCOMPARE(w.glWidget->scene->planeCount(), planesBefore - 1);
    else if (does == QLatin1String("makes the plane again"))
        QCOMPARE(w.glWidget->scene->planeCount(), planesBefore + 1);
    else {
        QCOMPARE(asked, 0);
        QCOMPARE(w.tabs->currentIndex(), tabBefore);
    }
}

void MainWindowTest::keysDialogListsEveryShortcut()
{
    Window& w = *window;
    w.menus->keysAction->trigger();
    KeysDialog* dialog = w.menus->keysDialog;
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Keyboard and Mouse"));
    QStringList keys;
    QStringList does;
    for (int r = 0; r < dialog->table->rowCount(); ++r) {
        keys << dialog->table->item(r, 0)->text();
        does << dialog->table->item(r, 1)->text();
    }
    int withKeys = 0;
    for (const QAction* a : w.menus->allActions()) {
        if (a->shortcuts().isEmpty())
            continue;
        ++withKeys;
        const QString key = a->shortcut().toString(QKeySequence::NativeText);
        QVERIFY2(std::any_of(keys.begin(), keys.end(),
                             [&key](const QString& k) { return k.contains(key); }),
                 qPrintable(key));
    }
    QVERIFY(withKeys >= 8);
    // and the view's own keys and mouse moves, each with what it does
    for (const char* key : {"Esc", "Hold Ctrl", "Shift+drag on a plane", "Click an item"})
        QVERIFY2(keys.contains(QString::fromLatin1(key)), key);
    QCOMPARE(keys.size(), does.size());
    QVERIFY(!does.contains(QString()));
}

void MainWindowTest::recentFiles()
{
    Window& w = *window;
    WindowMenus& m = *w.menus;
    QVERIFY(!m.recentMenu->isEnabled());
    QStringList opened;
    for (int i = 0; i < RecentFiles::limit + 2; ++i) {
        const QString file = dataFile(QStringLiteral("recent%1.txt").arg(i));
        QVERIFY(w.openFile(file));
        opened.prepend(QFileInfo(file).absoluteFilePath());
    }
    // the last ten, newest first, in the menu too
    QCOMPARE(w.document->recent.files(), opened.mid(0, RecentFiles::limit));
    QList<QAction*> entries = m.recentActions();
    QCOMPARE(entries.size(), RecentFiles::limit);
    QCOMPARE(entries.front()->text(), QStringLiteral("&1 recent11.txt"));
    QCOMPARE(entries.front()->data().toString(), opened.front());
    QVERIFY(m.recentMenu->isEnabled());

    // an older one opened again from the menu comes first, once
    entries.at(3)->trigger();
    QCOMPARE(QFileInfo(w.dataFile).fileName(), QStringLiteral("recent8.txt"));
    QCOMPARE(w.document->recent.files().front(), opened.at(3));
    QCOMPARE(w.document->recent.files().size(), RecentFiles::limit);
    QCOMPARE(w.document->recent.files().count(opened.at(3)), 1);

    // kept in the settings: the next start offers them
    RecentFiles again(RecentFiles::userSettings());
    QCOMPARE(again.files(), w.document->recent.files());

    m.clearRecentAction->trigger();
    QVERIFY(w.document->recent.files().isEmpty());
    QVERIFY(m.recentActions().isEmpty());
    QVERIFY(!m.recentMenu->isEnabled());
}

void MainWindowTest::recentFileGoneIsDropped()
{
    Window& w = *window;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("gone.txt"));
    QVERIFY(TestSupport::writeFile(file, PanelFixture::regions));
    const QString kept = dataFile(QStringLiteral("kept.txt"));
    QVERIFY(w.openFile(file));
    QVERIFY(w.openFile(kept));
    QVERIFY(QFile::remove(file));
    QCOMPARE(w.menus->recentActions().size(), 2);
    w.menus->recentActions().at(1)->trigger();
    QVERIFY(w.statusLabel->text().contains(QStringLiteral("no longer there")));
    QCOMPARE(w.document->recent.files(), QStringList{QFileInfo(kept).absoluteFilePath()});
    QCOMPARE(w.menus->recentActions().size(), 1);
    // what was open stays
    QCOMPARE(QFileInfo(w.dataFile).fileName(), QStringLiteral("kept.txt"));
}

void MainWindowTest::titleNamesTheFileAndMarksChanges()
{
    Window& w = *window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Plexima"));
    QVERIFY(w.loadFileNow(dataFile(QStringLiteral("titled.txt"))));
    QCOMPARE(w.windowTitle(), QStringLiteral("titled.txt[*] — Plexima"));
    QVERIFY(!w.isWindowModified());

    QTest::mouseClick(w.landAddButton, Qt::LeftButton);
    QVERIFY(w.isWindowModified());
    w.history->undo();
    QVERIFY(!w.isWindowModified());
    w.history->redo();
    QVERIFY(w.isWindowModified());

    QTemporaryDir dir;
    w.chooseSaveFile = [&dir](const QString&, const QString&, const QString&) {
        return dir.filePath(QStringLiteral("saved"));
    };
    w.menus->saveViewAction->trigger();
    QCOMPARE(w.windowTitle(), QStringLiteral("saved.plexima[*] — Plexima"));
    QVERIFY(!w.isWindowModified());
    // undoing past the save changes the scene from what was saved
    w.history->undo();
    QVERIFY(w.isWindowModified());
    w.history->redo();
    QVERIFY(!w.isWindowModified());

    // a view opened is named, unchanged
    QVERIFY(w.openFile(dir.filePath(QStringLiteral("saved.plexima"))));
    QCOMPARE(w.windowTitle(), QStringLiteral("saved.plexima[*] — Plexima"));
    QVERIFY(!w.isWindowModified());
    QVERIFY(!w.menus->undoAction->isEnabled());
    // a refused load leaves the title
    QVERIFY(!w.openFile(dir.filePath(QStringLiteral("missing.txt"))));
    QCOMPARE(w.windowTitle(), QStringLiteral("saved.plexima[*] — Plexima"));
}

// Save View writes the view file opened or saved last without asking; with none it asks.
void MainWindowTest::saveViewWritesTheViewOpened()
{
    Window& w = *window;
    QVERIFY(w.loadFileNow(dataFile(QStringLiteral("plain.txt"))));
    QTest::mouseClick(w.landAddButton, Qt::LeftButton);
    int asked = 0;
    QTemporaryDir dir;
    const QString view = dir.filePath(QStringLiteral("first.plexima"));
    w.chooseSaveFile = [&](const QString&, const QString&, const QString&) {
        ++asked;
        return view;
    };
    QVERIFY(w.saveView());
    QCOMPARE(asked, 1);
    QVERIFY(QFileInfo::exists(view));
    QVERIFY(w.openFile(view));
    QTest::mouseClick(w.landAddButton, Qt::LeftButton);
    const qint64 before = QFileInfo(view).size();
    QVERIFY(w.saveView());
    QCOMPARE(asked, 1);
    QVERIFY(QFileInfo(view).size() > before);
    QVERIFY(w.statusLabel->text().startsWith(QStringLiteral("view saved: ")));
}

void MainWindowTest::questionOnClose_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("viewFile");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    const int none = QMessageBox::NoButton;
    QTest::newRow("unchanged") << false << none << false << false << true << false;
    QTest::newRow("discard") << true << int(QMessageBox::Discard) << false << true << true << false;
    QTest::newRow("cancel") << true << int(QMessageBox::Cancel) << false << true << false << false;
    QTest::newRow("save to its view")
        << true << int(QMessageBox::Save) << true << true << true << true;
    QTest::newRow("save, where cancelled")
        << true << int(QMessageBox::Save) << false << true << false << false;
}

void MainWindowTest::questionOnClose()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, viewFile);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    Window& w = *window;
    QTemporaryDir dir;
    const QString view = dir.filePath(QStringLiteral("closing.plexima"));
    QVERIFY(w.loadFileNow(dataFile(QStringLiteral("closing.txt"))));
    if (viewFile) {
        w.chooseSaveFile = [&](const QString&, const QString&, const QString&) { return view; };
        QVERIFY(w.saveViewAs());
        QVERIFY(w.openFile(view));
    }
    // a Save whose dialog is cancelled saves nothing
    w.chooseSaveFile = [](const QString&, const QString&, const QString&) { return QString(); };
    if (changed)
        QTest::mouseClick(w.landAddButton, Qt::LeftButton);
    const qint64 sizeBefore = QFileInfo(view).size();
    int questions = 0;
    w.document->askToSave = [&] {
        ++questions;
        return QMessageBox::StandardButton(answer);
    };
    w.menus->quitAction->trigger();
    QCOMPARE(questions, asked ? 1 : 0);
    QCOMPARE(!w.isVisible(), closed);
    QCOMPARE(QFileInfo(view).size() > sizeBefore, saved);
}

PLEXIMA_TEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
