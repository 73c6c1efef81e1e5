#include "planes/HoverText.h"

#include "data/DataTable.h"
#include "data/DateText.h"
#include "data/NumberText.h"
#include "planes/MapLayout.h"
#include "planes/PieLayout.h"

#include <cmath>

namespace {

// A sum of many numbers: twelve significant digits say it without the sum's rounding noise.
QString sumText(double v)
{
    // Adding 0.1 ten times in doubles gives 0.9999999999999999, which twelve digits show as 1.
    return QString::number(v, 'g', 12);
}

QString columnName(const DataTable& table, int column)
{
    const std::vector<QString> names = table.getColumnNames();
    // The sign is tested before the cast, since -1 as a size_t would be a huge index. A column
    // outside the table gets an empty name.
    return column >= 0 && static_cast<size_t>(column) < names.size()
               ? HoverText::clipped(names[static_cast<size_t>(column)])
               : QString();
}

// Whether the table says where its rows lie on a map: joined to a map set, or with x and y as
// its 3rd and 4th columns.
bool hasPlaces(const DataTable& table)
{
    if (table.joined)
        return true;
    const std::vector<QString>& names = table.columnNames;
    const std::vector<int>& types = table.columnTypes;
    // The sizes are tested first because indexes 2 and 3 need enough entries; && stops there for a
    // narrower table.
    return names.size() >= 4 && types.size() >= 4 && names[2] == QLatin1String("x") &&
           names[3] == QLatin1String("y") && types[2] == ColumnType::Float &&
           types[3] == ColumnType::Float;
}

QString line(const QString& name, const QString& value)
{
    return QLatin1Char('\n') + HoverText::clipped(name) + QStringLiteral(": ") + value;
}

// The first line of a row's tip: the text of its title column, or "row 3" without one (-1).
QString rowTitle(const DataTable& table, int titleColumn, int row)
{
    return titleColumn < 0 ? QStringLiteral("row %1").arg(row + 1)
                           : HoverText::clipped(table.getCell(row, titleColumn).text);
}

} // namespace

namespace HoverText {

QString clipped(const QString& text)
{
    if (text.size() <= maxTextLength)
        return text;
    // The length counts UTF-16 units, and a character outside the basic plane takes two. If the
    // unit at index 199 is the first half of such a pair, the cut moves from 200 to 199 and the
    // whole character is left out.
    qsizetype cut = maxTextLength;
    // a surrogate pair stays whole
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

QString value(const DataCell& cell)
{
    if (std::isnan(cell.value) && cell.type != ColumnType::String)
        return QStringLiteral("missing");
    if (cell.type == ColumnType::Date)
        return DateText::text(std::isnan(cell.number) ? cell.value : cell.number);
    const QString text = std::isnan(cell.number) ? NumberText::shortest(cell.value)
                                                 : NumberText::shortest(cell.number);
    return cell.type == ColumnType::Percent ? text + QLatin1Char('%') : text;
}

QString region(const DataTable& table, int row)
{
    QString text = clipped(table.getCell(row, 0).text);
    const std::vector<QString> names = table.getColumnNames();
    const std::vector<int> types = table.getColumnTypes();
    for (size_t c = 0; c < names.size() && c < types.size(); ++c) {
        if (types[c] != ColumnType::Float && types[c] != ColumnType::Percent &&
            types[c] != ColumnType::Date)
            continue;
        if (names[c] == QLatin1String("x") || names[c] == QLatin1String("y"))
            continue;
        const DataCell cell = table.getCell(row, static_cast<int>(c));
        // A short row lacks the cell: say nothing rather than a made-up 0.
        if (cell.type != 0)
            text += line(names[c], value(cell));
    }
    return text;
}

QString bar(const DataTable& table, int titleColumn, int valueColumn, int row)
{
    QString text = rowTitle(table, titleColumn, row) +
                   line(columnName(table, valueColumn), value(table.getCell(row, valueColumn)));
    if (!onMap(table, row))
        text += QStringLiteral("\nnot on the map");
    return text;
}

QString point(const DataTable& table, const std::vector<int>& columns, int row, int labelColumn)
{
    const int titleColumn = labelColumn >= 0                              ? labelColumn
                            : table.getType(row, 0) == ColumnType::String ? 0
                                                                          : -1;
    QString text = rowTitle(table, titleColumn, row);
    for (const int column : columns) {
        if (column >= 0)
            text += line(columnName(table, column), value(table.getCell(row, column)));
    }
    return text;
}

bool onMap(const DataTable& table, int row)
{
    // Must come first: without places, columns 2 and 3 are ordinary data, and reading an anchor
    // from them could call a row "not on the map" for no reason.
    if (!hasPlaces(table))
        return true;
    return MapLayout::hasAnchor(MapLayout::anchor(table, 2, 3, row));
}

QString slice(const QString& column, const PieLayout& pie, int slice, const ColumnTotal& total)
{
    // For a sum of 58.5, a share text of 25 and two missing cells, the lines under the name are
    // "sum: 58.5", "share: 25%" and "missing: 2 rows". The last one is left out when nothing is
    // missing.
    QString text = clipped(column) + line(QStringLiteral("sum"), sumText(total.sum)) +
                   line(QStringLiteral("share"), pie.shareText(slice) + QLatin1Char('%'));
    const int missing = total.missing;
    if (missing > 0)
        text +=
            line(QStringLiteral("missing"),
                 missing == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(missing));
    return text;
}

ColumnTotal columnTotal(const DataTable& table, int column)
{
    ColumnTotal total;
    for (int row = 0; row < table.getRowCount(); ++row) {
        const DataCell cell = table.getCell(row, column);
        // A single NaN added to the sum would turn all of it into NaN, so such cells are counted
        // apart.
        if (std::isnan(cell.value)) {
            ++total.missing;
            continue;
        }
        // the numbers as written, so 20.1 and 38.4 sum to 58.5
        total.sum += std::isnan(cell.number) ? NumberText::widened(cell.value) : cell.number;
    }
    return total;
}

} // namespace HoverText
