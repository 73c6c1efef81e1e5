#include "app/PickCommand.h"

#include "app/SceneEditor.h"

#include <QCoreApplication>

PickCommand::PickCommand(SceneEditor& e, SceneMoment b, SceneMoment a)
    : SceneCommand(e, QCoreApplication::translate("SceneHistory", "Pick"), true),
      before(std::move(b)), after(std::move(a))
{
}

void PickCommand::undoChange()
{
    editor.setPick(before);
}

void PickCommand::redoChange()
{
    editor.setPick(after);
}
