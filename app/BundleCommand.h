#pragma once

#include "app/SceneCommand.h"

// The links bundled by another text column, or by none.
class BundleCommand : public SceneCommand
{
public:
    BundleCommand(SceneEditor& editor, int before, int after);

protected:
    void undoChange() override;
    void redoChange() override;

private:
    int before;
    int after;
};
