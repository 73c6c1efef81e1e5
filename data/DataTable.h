#pragma once

#include <QString>
#include <vector>

namespace ColumnType {
enum : int { String = 1, Float = 2, Percent = 3 };
}

// One field of one record.
struct DataCell
{
    float value = 0.0f; // Float and Percent cells
    QString text;       // String cells, exactly as read
    int type = 0;       // ColumnType code of the cell's column; 0 for "no cell"
};

// The loaded data file: column names, column types and rows of cells.
class DataTable
{
public:
    DataTable() = default;

    // Reads a semicolon-separated file, or a CSV file (by its ending, types inferred). On
    // failure writes one line to standard output, returns false and keeps the previous content.
    // A file larger than maxFileSize is refused unread.
    bool load(const QString& path);

    // The largest file load() reads: the file is held whole while its cells are built.
    static constexpr qint64 maxFileSize = qint64(1) << 30;

    // Replaces the content with columns and rows made elsewhere (a CSV file, a join).
    void setContent(std::vector<QString> names, std::vector<int> types,
                    std::vector<std::vector<DataCell>> rows);

    // Why the loaded content is no data file at all, as one line for the user (a file without
    // a single recognised type word: an empty file, a picture, UTF-16 text, zero bytes); empty
    // when it is one. `load` still reads such a file; the window keeps its table instead.
    QString notDataFileReason() const;

    int getRowCount() const { return rowCount; }
    // A copy of the cell; outside the table an empty cell (value 0, empty text, type 0).
    DataCell getCell(int row, int column) const;
    std::vector<QString> getColumnNames() const { return columnNames; }
    std::vector<int> getColumnTypes() const { return columnTypes; }

    // Warnings of the last successful load (extra fields, names without types), or the reason
    // of the last failed one, one per line; empty when there was nothing to say.
    QString lastMessage;

    // Where a map plane of this table looks for map/ first: the loaded file's folder, or the map
    // set a CSV file was joined to.
    QString mapSetFolder;
    // A map set named by the user (a folder or its data file), offered to a CSV file without
    // anchors before the map sets beside it.
    QString mapSetChoice;

    std::vector<QString> columnNames;
    std::vector<int> columnTypes;
    std::vector<std::vector<DataCell>> rows;
    int rowCount = 0;

private:
    bool loadCsv(const QString& path, const QByteArray& bytes);
};
