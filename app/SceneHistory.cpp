#include "app/SceneHistory.h"

#include "app/AddPlaneCommand.h"
#include "app/BundleCommand.h"
#include "app/FlyPlaneCommand.h"
#include "app/MovePlaneCommand.h"
#include "app/PickCommand.h"
#include "app/PlaneStyleCommand.h"
#include "app/RemovePlaneCommand.h"
#include "app/Window.h"
#include "common/SceneTypes.h"
#include "planes/planeBase.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QComboBox>
#include <QEvent>
#include <QTimer>
#include <vector>

SceneHistory::SceneHistory(Window& w) : QObject(&w), editor(w), window(w)
{
    stack.setUndoLimit(limit);
    window.glWidget->installEventFilter(this);
    connect(window.glWidget, &GLWidget::planeDeleting, this, &SceneHistory::planeDeleting);
}

void SceneHistory::restart()
{
    deleted.clear();
    stack.clear();
    refresh();
}

void SceneHistory::refresh()
{
    if (const PlaneScene* scene = window.glWidget->scene)
        baseline = SceneMoment::of(*scene);
}

void SceneHistory::push(QUndoCommand* command)
{
    if (!recording()) {
        delete command;
        return;
    }
    stack.push(command);
    refresh();
}

bool SceneHistory::gestureUnderWay() const
{
    const PlaneScene* scene = window.glWidget->scene;
    if (!scene)
        return false;
    if (scene->brushActive())
        return true;
    for (const planeBase* p : scene->allPlanes()) {
        if (p->dragMode != DragMode::None)
            return true;
    }
    return false;
}

bool SceneHistory::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        ++gesture;
        [[fallthrough]];
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusOut:
        // looked at once the view has handled the event
        if (!lookQueued) {
            lookQueued = true;
            QTimer::singleShot(0, this, [this] {
                lookQueued = false;
                noteInput();
            });
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void SceneHistory::noteInput()
{
    const PlaneScene* scene = window.glWidget->scene;
    if (!scene || !recording() || gestureUnderWay())
        return;
    const SceneMoment now = SceneMoment::of(*scene);
    if (!now.samePlanes(baseline)) {
        // planes came or went without a command (a delete icon's, recorded when listed)
        baseline = now;
        return;
    }
    std::vector<QUndoCommand*> commands;
    for (size_t i = 0; i < now.planes.size(); ++i) {
        const SceneMoment::Plane& a = baseline.planes[i];
        const SceneMoment::Plane& b = now.planes[i];
        if (a.flat != b.flat)
            commands.push_back(new FlyPlaneCommand(editor, b.kind, b.index, b.flat));
        else if (!(a.pose == b.pose))
            commands.push_back(new MovePlaneCommand(editor, b.kind, b.index,
                                                    {a.pose, baseline.drawOrder},
                                                    {b.pose, now.drawOrder}, gesture));
    }
    if (!now.samePick(baseline))
        commands.push_back(new PickCommand(editor, baseline, now));
    if (commands.empty()) {
        baseline = now;
        return;
    }
    if (commands.size() > 1)
        stack.beginMacro(commands.front()->text());
    for (QUndoCommand* command : commands)
        stack.push(command);
    if (commands.size() > 1)
        stack.endMacro();
    baseline = now;
}

void SceneHistory::planeAdded(int kind, int index, const Point3& proposalBefore)
{
    const PlaneScene* scene = window.glWidget->scene;
    PlaneTab* tab = window.tabOf(kind);
    if (!scene || !tab || !recording())
        return;
    noteInput();
    PlaneRecord added = PlaneRecord::of(*scene, kind, index);
    added.entry = tab->planeBox->itemText(index);
    push(new AddPlaneCommand(editor, std::move(added), proposalBefore, window.nextPlanePos));
}

void SceneHistory::planeRemoved(const PlaneRecord& removed)
{
    if (removed.request.kind != 0)
        push(new RemovePlaneCommand(editor, removed));
}

void SceneHistory::planeDeleting(int kind, int index)
{
    const PlaneScene* scene = window.glWidget->scene;
    PlaneTab* tab = window.tabOf(kind);
    if (!scene || !tab || !recording())
        return;
    noteInput();
    PlaneRecord doomed = PlaneRecord::of(*scene, kind, index);
    doomed.entry = tab->planeBox->itemText(index);
    deleted.push_back(std::move(doomed));
}

void SceneHistory::deletionListed()
{
    if (deleted.empty()) {
        refresh();
        return;
    }
    const PlaneRecord removed = std::move(deleted.front());
    deleted.pop_front();
    planeRemoved(removed);
}

void SceneHistory::bundleChanged(int before, int after)
{
    if (before != after)
        push(new BundleCommand(editor, before, after));
}

void SceneHistory::restyle(int kind, int index, const PlaneStyle& style)
{
    const PlaneScene* scene = window.glWidget->scene;
    const planeBase* p = scene ? scene->plane(kind, index) : nullptr;
    if (!p || p->style == style || !recording())
        return;
    noteInput();
    // the command makes the change as it is pushed, through the editor
    applying = true;
    stack.push(new PlaneStyleCommand(editor, kind, index, p->style, style));
    applying = false;
    refresh();
}

void SceneHistory::undo()
{
    if (PlaneScene* scene = window.glWidget->scene; scene && gestureUnderWay())
        scene->release();
    noteInput();
    applying = true;
    stack.undo();
    applying = false;
    refresh();
}

void SceneHistory::redo()
{
    noteInput();
    applying = true;
    stack.redo();
    applying = false;
    refresh();
}
