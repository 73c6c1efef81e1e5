#pragma once

#include "app/PlaneRecord.h"
#include "app/SceneCommand.h"

// A plane removed by its tab's "remove" or its delete icon: undo builds it again where it stood.
class RemovePlaneCommand : public SceneCommand
{
public:
    RemovePlaneCommand(SceneEditor& editor, PlaneRecord removed);

protected:
    void undoChange() override;
    void redoChange() override;

private:
    PlaneRecord plane;
};
