#pragma once

#include <QLabel>

// A one-line label that never widens the panel: a text too long for it ends in an ellipsis and
// shows whole in the tool tip.
class StatusLabel : public QLabel
{
    Q_OBJECT

public:
    explicit StatusLabel(QWidget* parent = nullptr);

    // The text, with the whole of it in the tool tip.
    void setStatus(const QString& status);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
