/*
 * Shows a status text in a label that takes whatever width the layout gives it and answers with
 * the height it needs. setStatus stores the text and asks for a new layout; sizeHint and the
 * layout then both go through heightForWidth. paintEvent draws the text itself, with the same wrap
 * flags as the measuring, so the two must change together.
 */
#include "panel/StatusLabel.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr int wrapFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere;

} // namespace

StatusLabel::StatusLabel(QWidget* parent) : QLabel(parent)
{
    // Ignored lets the layout squeeze the label below its text's width; without the
    // height-for-width flag the wrapped lines would get no extra height.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setTextFormat(Qt::PlainText);
}

void StatusLabel::setStatus(const QString& status)
{
    setText(status);
    setToolTip(status);
    updateGeometry();
}

QSize StatusLabel::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

QSize StatusLabel::sizeHint() const
{
    return {0, heightForWidth(width())};
}

int StatusLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // At least one unit wide, even when the margins use up the whole width.
    const int inner = std::max(1, width - margins.left() - margins.right());
    const int line = fontMetrics().lineSpacing();
    const int needed = text().isEmpty()
                           ? fontMetrics().height()
                           : fontMetrics()
                                 .boundingRect(QRect(0, 0, inner, line * (maxLines + 1)), wrapFlags,
                                               text().left(4096))
                                 .height();
    // An empty text still keeps one line's height, so the panel does not jump when a status
    // appears.
    return std::clamp(needed, fontMetrics().height(), line * maxLines) + margins.top() +
           margins.bottom();
}

void StatusLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QFontMetrics metrics = fontMetrics();
    painter.setPen(palette().color(QPalette::WindowText));
    const int lines = std::max(1, area.height() / metrics.lineSpacing());
    QString shown = text().left(4096);
    // what does not fit the lines there are ends in an ellipsis
    if (metrics.boundingRect(area, wrapFlags, shown).height() > area.height()) {
        // Each pass cuts a sixteenth, 100 of 1600 characters at first. Below 16 characters the
        // division gives 0, so the minimum of 1 keeps the loop moving.
        while (!shown.isEmpty() &&
               metrics.boundingRect(area, wrapFlags, shown + QChar(0x2026)).height() >
                   lines * metrics.lineSpacing())
            shown.chop(std::max<qsizetype>(1, shown.size() / 16));
        shown += QChar(0x2026);
    }
    painter.drawText(area, wrapFlags, shown);
}
