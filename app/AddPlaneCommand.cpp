#include "app/AddPlaneCommand.h"

#include "app/SceneEditor.h"

#include <QCoreApplication>

AddPlaneCommand::AddPlaneCommand(SceneEditor& e, PlaneRecord added, Point3 proposalBefore,
                                 Point3 proposalAfter)
    : SceneCommand(e, QCoreApplication::translate("SceneHistory", "Add Plane"), true),
      plane(std::move(added)), before(proposalBefore), after(proposalAfter)
{
}

void AddPlaneCommand::undoChange()
{
    // what it looks like now (a pick lights it, a highlight moved) is what redo brings back
    const PlaneRecord now = editor.removePlane(plane.request.kind, plane.index);
    if (now.request.kind != 0)
        plane = now;
    editor.propose(before);
}

void AddPlaneCommand::redoChange()
{
    editor.insertPlane(plane);
    editor.propose(after);
}
