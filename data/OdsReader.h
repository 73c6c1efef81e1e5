#pragma once

#include "data/SpreadsheetReader.h"

// OpenDocument spreadsheets (.ods): the document's tables in order, their cells by value type
// (float, percentage, currency, date, time, boolean, string), runs of repeated cells and rows,
// and covered cells of merged ranges.
class OdsReader : public SpreadsheetReader
{
public:
    QString title() const override;
    QStringList patterns() const override;
    // Sure for a zip whose mimetype is an OpenDocument spreadsheet's.
    Fit fits(const QByteArray& bytes) const override;

protected:
    bool readSheet(ZipParts& zip, const QString& choice, SheetGrid& grid, Sheet& sheet,
                   QString& refusal, const DataTable::Progress& progress,
                   bool& cancelled) const override;
};
