#pragma once

#include "data/DataTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// Comma-separated files as spreadsheets write them: a header row, then one record per row,
// quoted fields that may hold separators, quotes and line breaks; comma, semicolon or tab,
// whichever the file uses; UTF-8 with or without a byte order mark. Column types are inferred:
// `float` when every non-empty cell is a number (point as decimal separator, whatever the
// locale), `percent` when the header or every non-empty value ends in '%' and the rest are
// numbers, `string` otherwise.
class CsvReader
{
public:
    // Whether a path names a CSV file, by its ending.
    static bool isCsvPath(const QString& path);

    // Reads the bytes of a file. False with a message when the file holds no header.
    bool read(const QByteArray& bytes);

    char separator = ',';
    std::vector<QString> names;
    std::vector<int> types;
    std::vector<std::vector<DataCell>> rows;
    // Warnings (ragged rows), one per line; the reason when read failed.
    QStringList messages;

    // "50 rows, 8 columns: 1 text, 7 numbers"-style tail: how many columns were inferred as
    // text and how many as numbers.
    static QString typeSummary(const std::vector<int>& types);

    // The records of the bytes split with `separator`, each a list of fields.
    static std::vector<std::vector<QString>> records(const QByteArray& bytes, char separator,
                                                     size_t limit = SIZE_MAX);
};
