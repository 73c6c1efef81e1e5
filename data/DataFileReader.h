#pragma once

#include "data/TableReader.h"

// The semicolon data file: line 1 the column names, line 2 their types (string, float, percent),
// then one record per line; no quoting, nothing trimmed. It takes whatever no other format
// takes: a file without a single type word loads as a table without types, which the window
// then refuses as no data file (DataTable::notDataFileReason).
class DataFileReader : public TableReader
{
public:
    QString title() const override;
    QStringList patterns() const override;
    Fit fits(const QByteArray& bytes) const override;
    Outcome read(const QString& path, QByteArray& bytes, DataTable& table,
                 const DataTable::Progress& progress) const override;
};
