#include "app/PlaneStyleCommand.h"

#include "app/SceneEditor.h"

#include <QCoreApplication>

PlaneStyleCommand::PlaneStyleCommand(SceneEditor& e, int k, int i, PlaneStyle b, PlaneStyle a)
    : SceneCommand(e, QCoreApplication::translate("SceneHistory", "Plane Choices"), false), kind(k),
      index(i), before(b), after(a)
{
}

void PlaneStyleCommand::undoChange()
{
    editor.restyle(kind, index, before);
}

void PlaneStyleCommand::redoChange()
{
    editor.restyle(kind, index, after);
}
