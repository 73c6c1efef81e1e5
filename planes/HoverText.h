#pragma once

#include <QString>

class DataTable;
struct DataCell;
struct PieLayout;

// What the tool tip over an item says, one fact per line. Plain text: the caller escapes it
// before it reaches anything that reads markup.
namespace HoverText {

// A number as the tool tip writes it: whole numbers in full, others with 7 significant digits;
// percent cells end in "%".
QString value(const DataCell& cell);

// A region: the row's name (column 0), then "name: value" for every numeric column other
// than the anchor columns x and y.
QString region(const DataTable& table, int row);
// A bar: the row's title, then "source: value".
QString bar(const DataTable& table, int titleColumn, int valueColumn, int row);
// A slice: the column's name, its sum over all rows and its share of the pie.
QString slice(const QString& column, const PieLayout& pie, int slice);

} // namespace HoverText
