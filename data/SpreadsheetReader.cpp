#include "data/SpreadsheetReader.h"

#include "data/CsvFileReader.h"
#include "data/SheetGrid.h"
#include "data/ZipParts.h"

#include <QFileInfo>

TableReader::Outcome SpreadsheetReader::read(const QString& path, QByteArray& bytes,
                                             DataTable& table,
                                             const DataTable::Progress& progress) const
{
    const QString file = QFileInfo(path).fileName();
    QByteArray csv;
    QString note;
    {
        ZipParts zip(bytes);
        if (!zip.valid()) {
            table.lastMessage =
                QStringLiteral("error - not a spreadsheet: %1 is named as one but is no zip "
                               "archive; save it as .xlsx or .ods, or export a CSV file")
                    .arg(file);
            return Outcome::Refused;
        }
        SheetGrid grid;
        Sheet sheet;
        QString refusal;
        bool cancelled = false;
        // the sheet's XML takes the first half of the progress, its cells the second
        const DataTable::Progress firstHalf = [&progress](int percent) {
            return !progress || progress(percent / 2);
        };
        if (!readSheet(zip, table.choices.sheet, grid, sheet, refusal, firstHalf, cancelled)) {
            if (cancelled)
                return Outcome::Cancelled;
            table.lastMessage = QStringLiteral("error - %1: %2").arg(file, refusal);
            return Outcome::Refused;
        }
        if (grid.empty()) {
            table.lastMessage =
                QStringLiteral("error - the sheet \"%1\" of %2 is empty").arg(sheet.name, file);
            return Outcome::Refused;
        }
        if (sheet.of > 1)
            note = QStringLiteral("sheet \"%1\" of %2").arg(sheet.name).arg(sheet.of);
        if (grid.full())
            note += QStringLiteral("%1the sheet is cut at %2 rows, %3 columns or 1 GiB of text")
                        .arg(note.isEmpty() ? QString() : QStringLiteral("; "))
                        .arg(SheetGrid::maxRows)
                        .arg(SheetGrid::maxColumns);
        csv = grid.toCsv();
    }
    bytes = QByteArray();
    const DataTable::Progress secondHalf = [&progress](int percent) {
        return !progress || progress(50 + percent / 2);
    };
    const Outcome outcome = CsvFileReader::readCsv(path, csv, table, secondHalf, ',');
    // the sheet goes first in the line that says how the cells were read
    const QString told = table.lastMessage;
    if (outcome == Outcome::Read && !note.isEmpty())
        table.lastMessage = told.isEmpty() ? note
                            : told.startsWith(QLatin1String("warning"))
                                ? note + QLatin1Char('\n') + told
                                : note + QStringLiteral("; ") + told;
    return outcome;
}

QString SpreadsheetReader::noSuchSheet(const QString& choice, const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    return QStringLiteral("no sheet named \"%1\"; its sheets: %2")
        .arg(choice, quoted.join(QStringLiteral(", ")));
}
