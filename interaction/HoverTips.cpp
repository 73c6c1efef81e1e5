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
    if (!view->scene || view->navigating)
        return {};
    // Picking reads the depth buffer that the last frame left in the view's context.
    view->makeCurrent();
    // The text comes from the table the planes were made from: a load removes every plane.
    const SceneItem item = view->scene->itemUnder(x, y);
    const planeBase* p = view->scene->plane(item.kind, item.index);
    const PlaneKindRow* kind = PlaneKinds::find(item.kind);
    if (!p || !kind || !kind->hoverText || item.item < 0 || !view->table)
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
