#pragma once

#include <QUndoCommand>

class SceneEditor;

// One change of the scene on the undo stack. Most changes are made by the panel or the view
// before they are recorded: their command is pushed as done, and its first redo does nothing.
class SceneCommand : public QUndoCommand
{
public:
    void undo() final;
    void redo() final;

protected:
    SceneCommand(SceneEditor& editor, const QString& text, bool done);

    virtual void undoChange() = 0;
    virtual void redoChange() = 0;

    SceneEditor& editor;

private:
    bool done;
};
