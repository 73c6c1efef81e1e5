#pragma once

#include "data/TableReader.h"

class SheetGrid;
class ZipParts;

// What the spreadsheet formats share: a zip of XML parts, one sheet read into a SheetGrid (the
// first, or the one named by the table's sheetChoice), and its cells read as a CSV file's are,
// the first row naming the columns and the types inferred alike. Numbers are written as the
// shortest decimal, dates as ISO dates, percentages with '%', so a column reads as the same
// type as its CSV export.
class SpreadsheetReader : public TableReader
{
public:
    Outcome read(const QString& path, QByteArray& bytes, DataTable& table,
                 const DataTable::Progress& progress) const final;

protected:
    struct Sheet
    {
        QString name;
        int of = 0; // sheets in the workbook
    };
    // Reads the chosen sheet (empty `choice`: the first) into `grid`. False with the reason in
    // `refusal` when the container holds no such sheet or its parts do not read; `progress`
    // hears percents of the sheet part and may stop the read (`cancelled`).
    virtual bool readSheet(ZipParts& zip, const QString& choice, SheetGrid& grid, Sheet& sheet,
                           QString& refusal, const DataTable::Progress& progress,
                           bool& cancelled) const = 0;

    // "no sheet named "X"; its sheets: "A", "B"".
    static QString noSuchSheet(const QString& choice, const QStringList& names);
};
