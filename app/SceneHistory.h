#pragma once

#include "app/PlaneRecord.h"
#include "app/SceneEditor.h"
#include "app/SceneMoment.h"
#include "common/Point3.h"
#include "planes/PlaneStyle.h"

#include <QObject>
#include <QUndoStack>
#include <deque>

class QUndoCommand;
class Window;

// The scene's undo history: one command per change, at most `limit` of them. The panel's
// changes are recorded as the window makes them; what the view's own input changes (a drag, a
// flight by the zoom icon, a click that highlights, a pick, a plane's delete icon) is read off
// the scene after each input, so a whole drag is one step. A load starts a new history.
class SceneHistory : public QObject
{
    Q_OBJECT

public:
    explicit SceneHistory(Window& window);

    static constexpr int limit = 100;
    QUndoStack stack;
    SceneEditor editor;

    // A new history, with nothing to undo: the scene is as it was opened.
    void restart();
    // Records what the view's input changed since the last change recorded.
    void noteInput();

    // The window made a change; each is recorded unless it came from undo or redo.
    void planeAdded(int kind, int index, const Point3& proposalBefore);
    void planeRemoved(const PlaneRecord& removed);
    void bundleChanged(int before, int after);
    // The entry of a plane its delete icon removed left its tab's list.
    void deletionListed();
    // Gives plane `index` of `kind` the choices `style`, as a step of its own.
    void restyle(int kind, int index, const PlaneStyle& style);

    // Nothing is recorded while a view file builds its scene.
    int paused = 0;
    bool recording() const { return !applying && paused == 0; }

public slots:
    // A drag under way ends first, and is the step taken back.
    void undo();
    void redo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void push(QUndoCommand* command);
    void refresh();
    void planeDeleting(int kind, int index);
    // Whether a drag or a rectangle is under way in the view, whose change is not over yet.
    bool gestureUnderWay() const;

    Window& window;
    SceneMoment baseline;
    bool applying = false;
    bool lookQueued = false;
    // Counts presses in the view, so the steps of one drag merge and those of two do not.
    int gesture = 0;
    // Planes their delete icons removed in a frame, until the panel hears of it.
    std::deque<PlaneRecord> deleted;
};
