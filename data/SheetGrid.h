#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <vector>

// The cells of one spreadsheet sheet as texts, gathered as a sheet's XML gives them (rows and
// cells in order, runs of repeated or empty ones), then written out as CSV text: the first row
// that is not blank names the columns, as a CSV file's header does. Blank rows hold no record;
// a merged range's cells all take the value of its top-left cell.
//
// A sheet holds at most maxRows rows and maxColumns columns, as the formats allow, and at most
// maxBytes of text: runs that repeat past these are cut, and full() says so.
class SheetGrid
{
public:
    static constexpr int maxRows = 1 << 20;
    static constexpr int maxColumns = 1 << 14;
    static constexpr qint64 maxBytes = qint64(1) << 30;

    // A cell at (row, column), both from 0; an empty text leaves it empty. `repeat` copies of it
    // to the right.
    void setCell(int row, int column, const QString& text, int repeat = 1);
    // Copies row `row` into the `count` rows below it (a run of repeated rows).
    void repeatRow(int row, int count);
    // A merged range, its top-left cell first, both corners included.
    void merge(int top, int left, int bottom, int right);

    // Whether a run was cut at the limits.
    bool full() const { return cut; }
    bool empty() const { return rows.empty(); }

    // The sheet as CSV text with commas, every non-empty field quoted, one line per sheet row (a
    // blank row an empty line), so a CSV reader's line numbers are the sheet's row numbers
    // unless a cell holds a line break. Rows shorter than the first are filled with empty
    // fields.
    QByteArray toCsv() const;

private:
    std::map<int, std::vector<QString>> rows;
    struct Range
    {
        int top, left, bottom, right;
    };
    std::vector<Range> merged;
    qint64 bytes = 0;
    bool cut = false;
};
