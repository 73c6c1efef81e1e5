#include "app/BundleCommand.h"

#include "app/SceneEditor.h"

#include <QCoreApplication>

BundleCommand::BundleCommand(SceneEditor& e, int b, int a)
    : SceneCommand(e, QCoreApplication::translate("SceneHistory", "Bundle Links"), true), before(b),
      after(a)
{
}

void BundleCommand::undoChange()
{
    editor.setBundle(before);
}

void BundleCommand::redoChange()
{
    editor.setBundle(after);
}
