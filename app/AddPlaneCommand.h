#pragma once

#include "app/PlaneRecord.h"
#include "app/SceneCommand.h"
#include "common/Point3.h"

// A plane added from its tab: undo removes it and proposes its place again.
class AddPlaneCommand : public SceneCommand
{
public:
    AddPlaneCommand(SceneEditor& editor, PlaneRecord added, Point3 proposalBefore,
                    Point3 proposalAfter);

protected:
    void undoChange() override;
    void redoChange() override;

private:
    PlaneRecord plane;
    Point3 before;
    Point3 after;
};
