#pragma once

#include <QObject>
#include <QString>

class GLWidget;

// Tool tips over the view's items: when the mouse rests on an item outside navigate mode, the
// toolkit asks for a tip, and the item under the mouse is found by the picking that clicks use.
// Nothing runs while the mouse is still, and no highlight or redraw comes of it.
class HoverTips : public QObject
{
    Q_OBJECT

public:
    // Watches `view`; owned by it.
    explicit HoverTips(GLWidget* view);

    // The tip for the mouse at view pixel (x, y); empty over no item or in navigate mode.
    QString textAt(float x, float y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GLWidget* view;
};
