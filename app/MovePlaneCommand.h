#pragma once

#include "app/SceneCommand.h"
#include "common/SceneTypes.h"
#include "planes/PlaneGeometry.h"

#include <vector>

// A plane moved or turned by its handles. Every step of one drag is one command: steps of the
// same drag of the same plane merge.
class MovePlaneCommand : public SceneCommand
{
public:
    struct Place
    {
        PlanePose pose;
        std::vector<DrawOrderEntry> drawOrder;
    };
    MovePlaneCommand(SceneEditor& editor, int kind, int index, Place before, Place after, int drag);

    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override;

protected:
    void undoChange() override;
    void redoChange() override;

private:
    int kind;
    int index;
    Place before;
    Place after;
    int drag;
};
