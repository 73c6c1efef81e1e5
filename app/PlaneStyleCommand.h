#pragma once

#include "app/SceneCommand.h"
#include "planes/PlaneStyle.h"

// A plane's choices (colour, order, how many items) changed: it is built again with them, where
// it stands. Pushed undone: pushing it makes the change.
class PlaneStyleCommand : public SceneCommand
{
public:
    PlaneStyleCommand(SceneEditor& editor, int kind, int index, PlaneStyle before,
                      PlaneStyle after);

protected:
    void undoChange() override;
    void redoChange() override;

private:
    int kind;
    int index;
    PlaneStyle before;
    PlaneStyle after;
};
