#include "panel/StatusLabel.h"

#include <QPainter>

StatusLabel::StatusLabel(QWidget* parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setTextFormat(Qt::PlainText);
}

void StatusLabel::setStatus(const QString& status)
{
    setText(status);
    setToolTip(status);
}

QSize StatusLabel::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

QSize StatusLabel::sizeHint() const
{
    return {0, fontMetrics().height()};
}

void StatusLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shown);
}
