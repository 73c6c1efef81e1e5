#include "interaction/HoverTips.h"

#include "interaction/HoverText.h"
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
    const SceneItem item = view->scene->itemUnder(x, y);
    return HoverText::forItem(*view->scene, item, *view->table);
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
