#include "interaction/HoverTips.h"

#include "planes/PlaneKinds.h"
#include "planes/planeBase.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QHelpEvent>
#include <QToolTip>

HoverTips::HoverTips(GLWidget* v) : QObject(v), view(v)
{
    view->installEventFilter(this);
}

QString HoverTips::textAt(float x, float y)
{
    // A rectangle being dragged with Shift is about the planes, not the item under the mouse.
    if (!view->scene || view->navigating || view->scene->brushActive())
        return {};
    // Picking reads the depth buffer that the last frame left in the view's context.
    view->makeCurrent();
    // The text comes from the table the planes were made from: a load removes every plane.
    PlaneScene& scene = *view->scene;
    const SceneItem item = scene.itemUnder(x, y);
    const planeBase* p = scene.plane(item.kind, item.index);
    const PlaneKindRow* kind = PlaneKinds::find(item.kind);
    if (!view->table)
        return {};
    if (item.item < 0) {
        const int rope = scene.ropeUnder(x, y);
        if (rope < 0)
            return {};
        const LinkBundles::Rope& r = scene.ropes[static_cast<std::size_t>(rope)];
        return scene.bundles().ropeText(r, scene.ropeRows(r), *view->table);
    }
    if (!p || !kind || !kind->hoverText)
        return {};
    return kind->hoverText(*p, item.item, *view->table);
}

bool HoverTips::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != view || event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text =
        textAt(static_cast<float>(help->pos().x()), static_cast<float>(help->pos().y()));
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Names come from the user's file: shown as text, never read as markup.
    QToolTip::showText(
        help->globalPos(),
        QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped()), view);
    return true;
}
