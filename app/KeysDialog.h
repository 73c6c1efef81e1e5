#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <vector>

class QAction;
class QTableWidget;

// Help > Keyboard and Mouse: every shortcut of the menus and every key and mouse move of the 3D
// view, in one table.
class KeysDialog : public QDialog
{
    Q_OBJECT

public:
    // One line of the table: the keys or the mouse move, and what it does.
    struct Row
    {
        QString keys;
        QString does;
    };

    // Lists the shortcuts of `actions` (those that have one) before the view's own.
    explicit KeysDialog(const QList<QAction*>& actions, QWidget* parent = nullptr);

    // The menus' shortcuts, each with the action's text: "Ctrl+O", "Open".
    static std::vector<Row> shortcutRows(const QList<QAction*>& actions);
    // The keys and mouse moves the view answers itself.
    static std::vector<Row> viewRows();

    QTableWidget* table = nullptr;
};
