#pragma once

#include <QDialog>

class QPlainTextEdit;

// The names a join to a map set left unmatched, both ways, in a window the user can select and
// copy from while the main window goes on.
class UnmatchedNames : public QDialog
{
    Q_OBJECT

public:
    explicit UnmatchedNames(QWidget* parent = nullptr);

    QPlainTextEdit* text = nullptr;

    void showReport(const QString& report);
};
