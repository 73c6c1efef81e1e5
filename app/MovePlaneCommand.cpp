#include "app/MovePlaneCommand.h"

#include "app/SceneEditor.h"

#include <QCoreApplication>

namespace {

QString textOf(const PlanePose& a, const PlanePose& b)
{
    const bool turned = a.rotX != b.rotX || a.rotY != b.rotY;
    return turned ? QCoreApplication::translate("SceneHistory", "Turn Plane")
                  : QCoreApplication::translate("SceneHistory", "Move Plane");
}

} // namespace

MovePlaneCommand::MovePlaneCommand(SceneEditor& e, int k, int i, Place b, Place a, int dragged)
    : SceneCommand(e, textOf(b.pose, a.pose), true), kind(k), index(i), before(std::move(b)),
      after(std::move(a)), drag(dragged)
{
}

bool MovePlaneCommand::mergeWith(const QUndoCommand* other)
{
    const auto* move = dynamic_cast<const MovePlaneCommand*>(other);
    if (!move || move->kind != kind || move->index != index || move->drag != drag)
        return false;
    after = move->after;
    setText(textOf(before.pose, after.pose));
    return true;
}

void MovePlaneCommand::undoChange()
{
    editor.place(kind, index, before.pose, before.drawOrder);
}

void MovePlaneCommand::redoChange()
{
    editor.place(kind, index, after.pose, after.drawOrder);
}
