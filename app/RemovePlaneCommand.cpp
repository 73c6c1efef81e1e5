#include "app/RemovePlaneCommand.h"

#include "app/SceneEditor.h"

#include <QCoreApplication>

RemovePlaneCommand::RemovePlaneCommand(SceneEditor& e, PlaneRecord removed)
    : SceneCommand(e, QCoreApplication::translate("SceneHistory", "Remove Plane"), true),
      plane(std::move(removed))
{
}

void RemovePlaneCommand::undoChange()
{
    editor.insertPlane(plane);
}

void RemovePlaneCommand::redoChange()
{
    const PlaneRecord now = editor.removePlane(plane.request.kind, plane.index);
    if (now.request.kind != 0)
        plane = now;
}
