#pragma once

#include "app/RecentFiles.h"

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <functional>

class QUndoStack;
class Window;

// The window's file as a document: the file opened or saved last, named in the title with a
// mark while the scene differs from it, the question before such a scene is discarded, and
// the files opened recently.
class WindowDocument : public QObject
{
    Q_OBJECT

public:
    // The title's mark follows whether `history` is at the step the file was opened or saved.
    WindowDocument(Window& window, QUndoStack& history);

    // A data file or a view file was opened: the title names it, and it goes first in the
    // recent files.
    void opened(const QString& path, bool view);
    // The scene was saved as the view file `path`; saving without asking writes there again.
    void viewSaved(const QString& path);
    // The view file opened or saved last; empty when the scene has none.
    QString viewFile() const { return view; }
    // "Plexima" before any file, else the file's name with the mark: "usa-states.txt[*] — Plexima".
    void updateTitle();
    // True when the window may close or drop its scene: nothing changed since it was opened or
    // saved, or the user chose to discard the changes, or saved them now.
    bool mayDiscard();

    RecentFiles recent{RecentFiles::userSettings()};
    // Off for a run that only draws a picture: it leaves the user's recent files alone.
    bool keepsRecent = true;
    // Asks whether to save a changed scene: Save, Discard or Cancel. Replaceable, so tests need
    // no dialog.
    std::function<QMessageBox::StandardButton()> askToSave;

signals:
    void recentChanged();

private:
    Window& window;
    QUndoStack& history;
    QString shown;
    QString view;
};
