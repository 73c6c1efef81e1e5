#include "app/KeysDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// "&Open…" as the table names it: "Open".
QString plainText(const QAction* action)
{
    QString text = action->text();
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QStringLiteral("…")))
        text.chop(1);
    return text;
}

} // namespace

std::vector<KeysDialog::Row> KeysDialog::shortcutRows(const QList<QAction*>& actions)
{
    std::vector<Row> rows;
    for (const QAction* action : actions) {
        QStringList keys;
        for (const QKeySequence& key : action->shortcuts())
            keys << key.toString(QKeySequence::NativeText);
        if (!keys.isEmpty())
            rows.push_back({keys.join(tr(" or ")), plainText(action)});
    }
    return rows;
}

std::vector<KeysDialog::Row> KeysDialog::viewRows()
{
    return {
        {tr("Click an item"), tr("Highlight it: the links narrow to its rows")},
        {tr("Click empty space"), tr("Link all rows again")},
        {tr("Shift+click an item"), tr("Add its rows to the pick, or take them out")},
        {tr("Shift+drag on a plane"), tr("Draw a rectangle: its items' rows join the pick")},
        {tr("Click a rope of bundled links"), tr("Pick the rows it carries")},
        {tr("Esc"), tr("Clear the pick")},
        {tr("Rest the mouse on an item"), tr("Show its values in a tip")},
        {tr("Hold Ctrl"), tr("Navigate: every plane shows its handles")},
        {tr("Ctrl+drag the left edge"), tr("Turn the plane about its vertical axis")},
        {tr("Ctrl+drag the bottom edge"), tr("Turn the plane about its horizontal axis")},
        {tr("Ctrl+drag the middle cross"), tr("Move the plane")},
        {tr("Ctrl+middle-drag the middle cross"),
         tr("Move the plane in depth (down brings it nearer)")},
        {tr("Ctrl+click the magnifier"), tr("Fly the plane flat in front of you, and back")},
        {tr("Ctrl+click the cross in the corner"), tr("Remove the plane")},
        {tr("Drop a file on the window"), tr("Open it")},
    };
}

KeysDialog::KeysDialog(const QList<QAction*>& actions, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Keyboard and Mouse"));
    std::vector<Row> rows = shortcutRows(actions);
    const std::vector<Row> view = viewRows();
    rows.insert(rows.end(), view.begin(), view.end());

    table = new QTableWidget(static_cast<int>(rows.size()), 2, this);
    table->setHorizontalHeaderLabels({tr("Keys or mouse"), tr("Does")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setWordWrap(false);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const Row& row = rows[static_cast<size_t>(r)];
        table->setItem(r, 0, new QTableWidgetItem(row.keys));
        table->setItem(r, 1, new QTableWidgetItem(row.does));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table);
    layout->addWidget(buttons);
    resize(640, 520);
}
