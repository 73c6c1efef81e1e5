#pragma once

#include "app/SceneCommand.h"

// A plane sent flat in front of the camera, or back, by its tab's 2D/3D button or its zoom
// icon: undo sends it the other way.
class FlyPlaneCommand : public SceneCommand
{
public:
    FlyPlaneCommand(SceneEditor& editor, int kind, int index, bool flat);

protected:
    void undoChange() override;
    void redoChange() override;

private:
    int kind;
    int index;
    bool flat;
};
