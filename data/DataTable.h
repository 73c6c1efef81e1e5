#pragma once

#include "data/NumberText.h"
#include "data/TableChoices.h"

#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace ColumnType {
// Date: seconds since 1970-01-01T00:00:00 (no time zone) in the value, shown as dates.
enum : int { String = 1, Float = 2, Percent = 3, Date = 4 };
}

// One field of one record.
struct DataCell
{
    float value = 0.0f; // Float and Percent cells
    QString text;       // String cells, exactly as read
    int type = 0;       // ColumnType code of the cell's column; 0 for "no cell"
    // The value as the file wrote it, where that has more digits than the float keeps; NaN where
    // the float says it all. For what the user reads, never for drawing.
    double number = std::numeric_limits<double>::quiet_NaN();
};

// The loaded data file: column names, column types and rows of cells.
//
// Cells are kept by column: numbers as 32-bit floats, texts as UTF-8 in one buffer per column,
// so a cell costs its bytes and an offset rather than a DataCell. A row shorter than the others
// keeps its length; readers see every cell as getCell hands it out.
class DataTable
{
public:
    DataTable() = default;

    // Told how far a load got, in percent of the file; returns false to stop the load.
    using Progress = std::function<bool(int percent)>;

    // Reads a table file in the format TableReaders chooses for it (a semicolon data file, a CSV
    // file with its types inferred, ...). On
    // failure writes one line to standard output, returns false and keeps the previous content.
    // `progress`, when given, hears of each percent read and may stop the load; a stopped load
    // also returns false and keeps the previous content. A file larger than maxFileSize is
    // refused unread.
    bool load(const QString& path, const Progress& progress = {});

    // The largest file load() reads: the file is held whole while its cells are built.
    static constexpr qint64 maxFileSize = qint64(1) << 30;

    // Replaces the content with columns and rows made elsewhere (a join).
    void setContent(std::vector<QString> names, std::vector<int> types,
                    std::vector<std::vector<DataCell>> rows);

    struct Column;
    // Replaces the content with columns built elsewhere (a CSV file), each with a cell for each
    // of `rows` rows.
    void setColumns(std::vector<QString> names, std::vector<int> types, std::vector<Column> built,
                    int rows);

    // Cells per row, for a table some of whose rows are shorter than the types (call after
    // setColumns); empty when every row is whole.
    void setRowLengths(std::vector<std::uint32_t> lengths);
    // The line of the file row 0 starts on, and every row's line when rows do not follow one
    // line after another (empty otherwise).
    void setRowLines(int firstLine, std::vector<std::uint32_t> lines);

    // Why the loaded content is no data file at all, as one line for the user (a file without
    // a single recognised type word: an empty file, a picture, UTF-16 text, zero bytes); empty
    // when it is one. `load` still reads such a file; the window keeps its table instead.
    QString notDataFileReason() const;

    int getRowCount() const { return rowCount; }
    // A copy of the cell; outside the table an empty cell (value 0, empty text, type 0).
    DataCell getCell(int row, int column) const;
    // getCell(row, column).value without the cell's text: what charts read row by row.
    float getValue(int row, int column) const;
    // getCell(row, column).type alone.
    int getType(int row, int column) const;
    // Whether the cell is a number cell without a value: a quiet NaN, as a CSV file's empty and
    // NA cells are kept (and a data file's "nan").
    bool isMissing(int row, int column) const;
    // The line of the file row `row` starts on, counted from 1 as an editor counts.
    int fileLine(int row) const;
    // How many cells row `row` has (fewer than the types for a short line); 0 outside the table.
    int getRowLength(int row) const;
    // Every cell of a row, in order.
    std::vector<DataCell> getRow(int row) const;
    std::vector<QString> getColumnNames() const { return columnNames; }
    std::vector<int> getColumnTypes() const { return columnTypes; }

    // Warnings of the last successful load (extra fields, names without types), or the reason
    // of the last failed one, one per line; empty when there was nothing to say.
    QString lastMessage;

    // Where a map plane of this table looks for map/ first: the loaded file's folder, or the map
    // set a CSV file was joined to.
    QString mapSetFolder;
    // A map set named by the user (a folder or its data file), offered to a CSV file without
    // anchors instead of the map sets beside it.
    QString mapSetChoice;
    // The sheet and the column types the user chose (--sheet, --type), handed to the readers.
    TableChoices choices;
    // Whether the first four columns come from a map set (name, short, x, y): rows whose x and
    // y are not numbers hold names the map set lacks.
    bool joined = false;
    // Why a CSV file was not joined although a map set was named or lies beside it, as one
    // line; empty otherwise.
    QString joinRefusal;
    // The names the last join attempt left unmatched: the table's that the map set lacks, and
    // the map set's regions no row names.
    QStringList notOnMap;
    QStringList withoutRow;
    // Read from a CSV file: its places are the columns named x and y, and a bar chart labels
    // its bars from the title column itself, where a native file goes by position.
    bool csv = false;

    std::vector<QString> columnNames;
    std::vector<int> columnTypes;
    int rowCount = 0;

    // The cells of one column position, one entry per row in each vector that is not empty.
    struct Column
    {
        int type = 0;                    // the type of every cell, unless `types` is filled
        std::vector<std::uint8_t> types; // per row, when cells of the column differ in type
        std::vector<float> values;       // empty when every value is 0
        // Per row beside `values`, once some number of the column has more significant digits
        // than a float keeps; empty until then.
        std::vector<double> exact;

        void keepValue(float value);
        // `value` as read, and the double it was narrowed from.
        void keepValue(float value, double read);
        void dropValues();
        std::vector<std::uint64_t> ends; // end of each row's text in `text`; empty: no text
        std::string text;                // the texts as UTF-8, one after the other
    };

private:
    std::vector<Column> columns;
    // Cells per row, kept only when some row is shorter than the table is wide.
    std::vector<std::uint32_t> rowLengths;
    // The line row 0 starts on, and each row's line when rows do not follow one line after
    // another.
    int firstRowLine = 3;
    std::vector<std::uint32_t> rowLines;
    bool loadFile(const QString& path, const Progress& progress);
};

// Inline: the CSV reader fills columns without the rest of the table.
inline void DataTable::Column::keepValue(float value)
{
    values.push_back(value);
    if (!exact.empty())
        exact.push_back(NumberText::widened(value));
}

inline void DataTable::Column::keepValue(float value, double read)
{
    // the float's shortest decimal gives back what was read: no more is needed
    if (exact.empty() && (std::isnan(read) || NumberText::widened(value) == read)) {
        values.push_back(value);
        return;
    }
    if (exact.empty()) {
        exact.reserve(values.capacity());
        for (const float before : values)
            exact.push_back(NumberText::widened(before));
    }
    values.push_back(value);
    exact.push_back(read);
}

inline void DataTable::Column::dropValues()
{
    std::vector<float>().swap(values);
    std::vector<double>().swap(exact);
}
