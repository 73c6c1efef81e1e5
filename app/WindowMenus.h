#pragma once

#include <QObject>
#include <QString>
#include <vector>

class KeysDialog;
class QAction;
class QMenu;
class Window;

// The window's menu bar: File, Edit, View and Help, with the desktop's standard shortcuts.
// Commands the panel can refuse (opening while a plane is flat, a greyed tab) are refused here
// alike, whether chosen in a menu or by their key.
class WindowMenus : public QObject
{
    Q_OBJECT

public:
    explicit WindowMenus(Window& window);

    QMenu* fileMenu = nullptr;
    QMenu* recentMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* helpMenu = nullptr;

    QAction* openAction = nullptr;
    QAction* clearRecentAction = nullptr;
    QAction* saveViewAction = nullptr;
    QAction* saveViewAsAction = nullptr;
    QAction* savePictureAction = nullptr;
    QAction* quitAction = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    QAction* applyChoicesAction = nullptr;
    // One per tab of the panel, in its order.
    std::vector<QAction*> tabActions;
    QAction* fitAllAction = nullptr;
    QAction* resetCameraAction = nullptr;
    QAction* keysAction = nullptr;
    QAction* aboutAction = nullptr;

    // Every action of the menus, in menu order.
    QList<QAction*> allActions() const;
    // The recent files' entries of Open Recent, newest first.
    QList<QAction*> recentActions() const;
    // The dialog Help > Keyboard and Mouse shows; made when first asked for.
    KeysDialog* keysDialog = nullptr;
    // What Help > About says.
    static QString aboutText();

public slots:
    // Greys what cannot be done now.
    void updateStates();
    void fillRecent();

private:
    void buildFile();
    void buildEdit();
    void buildView();
    void buildHelp();
    void openRecent(const QString& path);
    Window& window;
};
