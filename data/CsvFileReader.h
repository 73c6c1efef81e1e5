#pragma once

#include "data/TableReader.h"

// CSV and TSV files (CsvReader), their types inferred; a table without places of its own is
// joined to a map set that knows its first column's names (MapSetJoin).
class CsvFileReader : public TableReader
{
public:
    QString title() const override;
    QStringList patterns() const override;
    // Likely for a file whose line 2 holds no type word and whose first lines a comma or a tab
    // splits alike (CsvReader::looksLikeCsv).
    Fit fits(const QByteArray& bytes) const override;
    Outcome read(const QString& path, QByteArray& bytes, DataTable& table,
                 const DataTable::Progress& progress) const override;

    // Reads CSV text into the table as read() does, with `separator` when it is not 0 (the
    // spreadsheets' cells, written as CSV text).
    static Outcome readCsv(const QString& path, QByteArray& bytes, DataTable& table,
                           const DataTable::Progress& progress, char separator);
};
