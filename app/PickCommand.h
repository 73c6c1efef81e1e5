#pragma once

#include "app/SceneCommand.h"
#include "app/SceneMoment.h"

// An item highlighted by a click, rows picked at once or the pick cleared: undo brings back the
// highlights and picked rows from before.
class PickCommand : public SceneCommand
{
public:
    PickCommand(SceneEditor& editor, SceneMoment before, SceneMoment after);

protected:
    void undoChange() override;
    void redoChange() override;

private:
    SceneMoment before;
    SceneMoment after;
};
