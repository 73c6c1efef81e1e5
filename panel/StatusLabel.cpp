#include "panel/StatusLabel.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace {

// At most this much of a status is laid out: more would not fit the lines anyway.
constexpr qsizetype shownLength = 4096;

// The lines of `text` in a width of `width`, broken at spaces, and inside a word only where the
// word alone is longer than the line (a path). Lays out one line more than `maxLines`, so the
// caller can tell that the text does not fit.
QStringList wrapped(const QString& text, const QFont& font, int width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text.left(shownLength), font);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() <= maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines += layout.text().mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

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

QStringList StatusLabel::shownLines(int width) const
{
    const int lineCount = std::max(1, width);
    QStringList lines = wrapped(text(), font(), lineCount, maxLines);
    if (lines.size() <= maxLines)
        return lines;
    // What does not fit ends in an ellipsis on the last line.
    lines = lines.mid(0, maxLines);
    QString& last = lines.last();
    const QFontMetrics metrics = fontMetrics();
    while (!last.isEmpty() && metrics.horizontalAdvance(last + QChar(0x2026)) > width)
        last.chop(1);
    last += QChar(0x2026);
    return lines;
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
    const int inner = width - margins.left() - margins.right();
    const int lines = text().isEmpty() ? 1 : static_cast<int>(shownLines(inner).size());
    const int needed = std::max(1, lines) * fontMetrics().lineSpacing();
    return std::max(needed, fontMetrics().height()) + margins.top() + margins.bottom();
}

void StatusLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QFontMetrics metrics = fontMetrics();
    painter.setPen(palette().color(QPalette::WindowText));
    const int room = std::max(1, area.height() / metrics.lineSpacing());
    int y = area.top();
    const QStringList lines = shownLines(area.width());
    for (qsizetype i = 0; i < lines.size() && i < room; ++i) {
        QString line = lines[i];
        // the last line there is room for ends in an ellipsis when more would follow
        if (i + 1 == room && i + 1 < lines.size()) {
            while (!line.isEmpty() &&
                   metrics.horizontalAdvance(line + QChar(0x2026)) > area.width())
                line.chop(1);
            line += QChar(0x2026);
        }
        painter.drawText(area.left(), y + metrics.ascent(), line);
        y += metrics.lineSpacing();
    }
}
