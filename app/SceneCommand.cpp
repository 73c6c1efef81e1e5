#include "app/SceneCommand.h"

SceneCommand::SceneCommand(SceneEditor& e, const QString& text, bool alreadyDone)
    : QUndoCommand(text), editor(e), done(alreadyDone)
{
}

void SceneCommand::undo()
{
    undoChange();
}

void SceneCommand::redo()
{
    if (done) {
        done = false;
        return;
    }
    redoChange();
}
