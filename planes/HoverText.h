#pragma once

#include <QString>
#include <vector>

class DataTable;
struct DataCell;
struct PieLayout;

// What the tool tip over an item says, one fact per line. Plain text: the caller escapes it
// before it reaches anything that reads markup.
namespace HoverText {

// A text (a title, a column's name) longer than this many characters is cut there and ends in
// "…": a tip is for reading, and laying out megabytes of it freezes the window.
constexpr int maxTextLength = 200;
// `text` cut to maxTextLength characters, never inside a character.
QString clipped(const QString& text);

// A number as the tool tip writes it: whole numbers in full, others with 7 significant digits;
// percent cells end in "%"; a missing value (not a number) is "missing".
QString value(const DataCell& cell);

// A region: the row's name (column 0), then "name: value" for every numeric column other
// than the anchor columns x and y.
QString region(const DataTable& table, int row);
// A bar: the row's title ("row 3" for a chart titled by row numbers, title column -1), then
// "source: value", and "not on the map" for a row without a
// place in a table that has places (a name its map set lacks).
QString bar(const DataTable& table, int titleColumn, int valueColumn, int row);
// A point of a scatter plot: the row's title (its first column when that is text, else "row 3"),
// then "name: value" for each of `columns`; a negative column (no size column) is left out. A
// label column, when given, titles it instead.
QString point(const DataTable& table, const std::vector<int>& columns, int row,
              int labelColumn = -1);
// Whether a row has a place on the map; true for a table without places at all.
bool onMap(const DataTable& table, int row);
// A column's sum over all rows, of the numbers as the file wrote them, and how many of its cells
// hold a missing value (they count in no sum).
struct ColumnTotal
{
    double sum = 0.0;
    int missing = 0;
};
ColumnTotal columnTotal(const DataTable& table, int column);
// A slice: the column's name, its sum over all rows and its share of the pie, and how many of
// its values are missing (they count in neither), when any are.
QString slice(const QString& column, const PieLayout& pie, int slice, const ColumnTotal& total);

} // namespace HoverText
