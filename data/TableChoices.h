#pragma once

#include <QString>
#include <utility>
#include <vector>

// How the user asked a file to be read, beyond its name: the sheet of a spreadsheet, and the
// types of columns set by hand rather than inferred.
struct TableChoices
{
    // The sheet a spreadsheet is read from; empty for the first.
    QString sheet;
    // Column names and the ColumnType each is read as (String or Float), for the files whose
    // types are inferred (CSV files, spreadsheets).
    std::vector<std::pair<QString, int>> types;

    // "text", "number" -> a ColumnType code; 0 for a word that names no type that can be set.
    static int typeCode(const QString& word);
};
