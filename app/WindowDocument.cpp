#include "app/WindowDocument.h"

#include "app/Window.h"

#include <QFileInfo>
#include <QUndoStack>

WindowDocument::WindowDocument(Window& w, QUndoStack& h) : QObject(&w), window(w), history(h)
{
    connect(&history, &QUndoStack::cleanChanged, this, &WindowDocument::updateTitle);
}

void WindowDocument::opened(const QString& path, bool isView)
{
    shown = QFileInfo(path).absoluteFilePath();
    view = isView ? shown : QString();
    if (keepsRecent) {
        recent.add(shown);
        emit recentChanged();
    }
    updateTitle();
}

void WindowDocument::viewSaved(const QString& path)
{
    shown = view = QFileInfo(path).absoluteFilePath();
    history.setClean();
    if (keepsRecent) {
        recent.add(shown);
        emit recentChanged();
    }
    updateTitle();
}

void WindowDocument::updateTitle()
{
    if (shown.isEmpty()) {
        window.setWindowTitle(Window::tr("Plexima"));
        window.setWindowModified(false);
        return;
    }
    window.setWindowTitle(Window::tr("%1[*] — Plexima").arg(QFileInfo(shown).fileName()));
    window.setWindowModified(!history.isClean());
}

bool WindowDocument::mayDiscard()
{
    if (!window.isWindowModified())
        return true;
    const QMessageBox::StandardButton answer =
        askToSave ? askToSave()
                  : QMessageBox::warning(
                        &window, Window::tr("Plexima"),
                        Window::tr("The scene has changed since %1 was opened or saved.\n"
                                   "Save it as a view before closing?")
                            .arg(QFileInfo(shown).fileName()),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                        QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer == QMessageBox::Save)
        return window.saveView();
    return false;
}
