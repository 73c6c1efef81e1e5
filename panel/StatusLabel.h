#pragma once

#include <QLabel>
#include <QStringList>

// The status line under the tabs. It never widens the panel: a long text wraps onto more
// lines at its spaces, inside a word only where the word is longer than the line (a path), up
// to maxLines; beyond them it ends in an ellipsis and shows whole in the tool tip.
class StatusLabel : public QLabel
{
    Q_OBJECT

public:
    explicit StatusLabel(QWidget* parent = nullptr);

    static constexpr int maxLines = 8;

    // The text, with the whole of it in the tool tip.
    void setStatus(const QString& status);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The lines the text is shown in within `width` pixels, the last ending in an ellipsis when
    // the text needs more than maxLines.
    QStringList shownLines(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
