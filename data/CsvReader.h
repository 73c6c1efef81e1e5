#pragma once

#include "data/DataTable.h"
#include "data/TextEncoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Comma-separated files as spreadsheets and statistics tools write them: a header row, then one
// record per row, quoted fields that may hold separators, quotes and line breaks; comma,
// semicolon or tab, whichever the file uses; UTF-8 with or without a byte order mark, UTF-16 or
// UTF-32 with one, and Windows-1252 when the bytes are no UTF-8.
//
// Column types are inferred: `float` when every cell that is not missing is a number in one
// writing of numbers for the whole column (see CsvNumber), `percent` when the header or every
// such value ends in '%', `string` otherwise. Empty cells and the words NA, N/A, NaN, null and
// "-" are missing values in a number column, kept as quiet NaN.
//
// The cells go straight into the table's compact columns: the file is walked once, and a second
// time only for the columns whose type or writing of numbers became clear late.
class CsvReader
{
public:
    // Whether a path names a CSV file by its ending: .csv, .tsv.
    static bool isCsvPath(const QString& path);

    // Whether the bytes of a file named otherwise (a .txt file) are a comma or tab table rather
    // than a data file with column types: text whose line 2 holds no type word, and whose first
    // lines a comma or a tab splits into the same number of fields, at least two.
    static bool looksLikeCsv(const QByteArray& bytes);

    // Reads the bytes of a file. False with the reason in `messages` when the file holds no
    // header, and false with `cancelled` set when `progress` stopped the reading. `progress`
    // hears how far the reading got in percent, about a hundred times a second at most.
    bool read(const QByteArray& bytes, const DataTable::Progress& progress = {});

    // Columns read as the type given (ColumnType::String or Float) rather than as inferred, by
    // name: a column of numbers as text as written, or a column of text as numbers whose cells
    // that are none are missing values.
    std::vector<std::pair<QString, int>> forcedTypes;
    // The separator to read with instead of the one the header suggests; 0 to guess.
    char fixedSeparator = 0;
    char separator = ',';
    TextEncoding::Kind encoding = TextEncoding::Utf8;
    std::vector<QString> names;
    std::vector<int> types;
    // One column per name, each with a cell for every row.
    std::vector<DataTable::Column> columns;
    int rowCount = 0;
    // The line of the file row 0 starts on, and the line of every row when they do not simply
    // follow one another (a line break inside a field, a blank line).
    int firstRowLine = 2;
    std::vector<std::uint32_t> rowLines;
    // Cells of number columns with no value.
    long long missingValues = 0;
    // What the user is told: how the file was read, then warnings (ragged rows); one per line.
    // The reason when read failed.
    QStringList messages;
    bool cancelled = false;

    // The first field of every record after the header, as written, split with `separator`.
    static std::vector<QString> firstFields(const QByteArray& bytes, char separator);

    // "50 rows, 8 columns: 1 text, 7 numbers"-style tail: how many columns were inferred as
    // text and how many as numbers.
    static QString typeSummary(const std::vector<int>& types);
};
