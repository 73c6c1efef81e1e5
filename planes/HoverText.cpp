#include "planes/HoverText.h"

#include "data/DataTable.h"
#include "planes/MapLayout.h"
#include "planes/PieLayout.h"

#include <cmath>

namespace {

// A float holds about seven significant digits; whole numbers are written in full, rounded to
// those seven, so 212321000 does not come out as 212320992.
QString number(double v)
{
    if (!std::isfinite(v) || std::fabs(v) >= 1e15 || v != std::floor(v))
        return QString::number(v, 'g', 7);
    qint64 whole = static_cast<qint64>(v);
    qint64 unit = 1;
    for (qint64 rest = whole < 0 ? -whole : whole; rest >= 10000000; rest /= 10)
        unit *= 10;
    if (unit > 1)
        whole = static_cast<qint64>(std::llround(v / static_cast<double>(unit))) * unit;
    return QString::number(whole);
}

QString columnName(const DataTable& table, int column)
{
    const std::vector<QString> names = table.getColumnNames();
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
    return names.size() >= 4 && types.size() >= 4 && names[2] == QLatin1String("x") &&
           names[3] == QLatin1String("y") && types[2] == ColumnType::Float &&
           types[3] == ColumnType::Float;
}

QString line(const QString& name, const QString& value)
{
    return QLatin1Char('\n') + HoverText::clipped(name) + QStringLiteral(": ") + value;
}

} // namespace

namespace HoverText {

QString clipped(const QString& text)
{
    if (text.size() <= maxTextLength)
        return text;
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
    const QString text = number(cell.value);
    return cell.type == ColumnType::Percent ? text + QLatin1Char('%') : text;
}

QString region(const DataTable& table, int row)
{
    QString text = clipped(table.getCell(row, 0).text);
    const std::vector<QString> names = table.getColumnNames();
    const std::vector<int> types = table.getColumnTypes();
    for (size_t c = 0; c < names.size() && c < types.size(); ++c) {
        if (types[c] != ColumnType::Float && types[c] != ColumnType::Percent)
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
    const QString title = titleColumn < 0 ? QStringLiteral("row %1").arg(row + 1)
                                          : clipped(table.getCell(row, titleColumn).text);
    QString text =
        title + line(columnName(table, valueColumn), value(table.getCell(row, valueColumn)));
    if (!onMap(table, row))
        text += QStringLiteral("\nnot on the map");
    return text;
}

bool onMap(const DataTable& table, int row)
{
    if (!hasPlaces(table))
        return true;
    return MapLayout::hasAnchor(MapLayout::anchor(table, 2, 3, row));
}

QString slice(const QString& column, const PieLayout& pie, int slice, int missing)
{
    const float sum =
        slice >= 0 && slice < pie.sliceCount() ? pie.sums[static_cast<size_t>(slice)] : 0.0f;
    QString text = clipped(column) + line(QStringLiteral("sum"), number(sum)) +
                   line(QStringLiteral("share"), pie.shareText(slice) + QLatin1Char('%'));
    if (missing > 0)
        text +=
            line(QStringLiteral("missing"),
                 missing == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(missing));
    return text;
}

int missingCount(const DataTable& table, int column)
{
    int count = 0;
    for (int row = 0; row < table.getRowCount(); ++row)
        count += std::isnan(table.getValue(row, column)) ? 1 : 0;
    return count;
}

} // namespace HoverText
