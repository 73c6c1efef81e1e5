/*
 * Shows a report as read-only, fixed-width text in a dialog that is built once and filled anew by
 * each showReport call.
 */
#include "panel/UnmatchedNames.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

UnmatchedNames::UnmatchedNames(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Unmatched names"));
    text = new QPlainTextEdit;
    text->setReadOnly(true);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The Close button has the reject role, so it arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout;
    layout->addWidget(text);
    layout->addWidget(buttons);
    setLayout(layout);
    resize(420, 480);
}

void UnmatchedNames::showReport(const QString& report)
{
    text->setPlainText(report);
    // show returns at once; the next two calls bring forward a window already open behind others.
    show();
    raise();
    activateWindow();
}
