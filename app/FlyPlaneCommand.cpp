#include "app/FlyPlaneCommand.h"

#include "app/SceneEditor.h"

#include <QCoreApplication>

FlyPlaneCommand::FlyPlaneCommand(SceneEditor& e, int k, int i, bool f)
    : SceneCommand(e,
                   f ? QCoreApplication::translate("SceneHistory", "Fly Plane Flat")
                     : QCoreApplication::translate("SceneHistory", "Fly Plane Back"),
                   true),
      kind(k), index(i), flat(f)
{
}

void FlyPlaneCommand::undoChange()
{
    editor.fly(kind, index, !flat);
}

void FlyPlaneCommand::redoChange()
{
    editor.fly(kind, index, flat);
}
