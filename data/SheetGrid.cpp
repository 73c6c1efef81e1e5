#include "data/SheetGrid.h"

#include <algorithm>

void SheetGrid::setCell(int row, int column, const QString& text, int repeat)
{
    if (text.isEmpty() || row < 0 || column < 0)
        return;
    if (row >= maxRows || column >= maxColumns) {
        cut = true;
        return;
    }
    if (repeat > maxColumns - column) {
        repeat = maxColumns - column;
        cut = true;
    }
    const qint64 adding = static_cast<qint64>(text.size()) * 2 * repeat;
    if (bytes + adding > maxBytes) {
        cut = true;
        return;
    }
    bytes += adding;
    std::vector<QString>& cells = rows[row];
    const auto end = static_cast<size_t>(column + repeat);
    if (cells.size() < end)
        cells.resize(end);
    for (size_t c = static_cast<size_t>(column); c < end; ++c)
        cells[c] = text;
}

void SheetGrid::repeatRow(int row, int count)
{
    const auto found = rows.find(row);
    if (found == rows.end() || count <= 0)
        return;
    if (count > maxRows - 1 - row) {
        count = maxRows - 1 - row;
        cut = true;
    }
    qint64 rowBytes = 0;
    for (const QString& cell : found->second)
        rowBytes += static_cast<qint64>(cell.size()) * 2;
    const std::vector<QString> cells = found->second;
    for (int i = 1; i <= count; ++i) {
        if (bytes + rowBytes > maxBytes) {
            cut = true;
            return;
        }
        bytes += rowBytes;
        rows[row + i] = cells;
    }
}

void SheetGrid::merge(int top, int left, int bottom, int right)
{
    if (top < 0 || left < 0 || bottom < top || right < left)
        return;
    merged.push_back({top, left, std::min(bottom, maxRows - 1), std::min(right, maxColumns - 1)});
}

namespace {

void appendField(QByteArray& csv, const QString& text)
{
    if (text.isEmpty())
        return;
    QByteArray field = text.toUtf8();
    field.replace('"', "\"\"");
    csv += '"';
    csv += field;
    csv += '"';
}

} // namespace

QByteArray SheetGrid::toCsv() const
{
    // a merged range's cells take its value; a range over blank rows makes them rows
    std::map<int, std::vector<QString>> filled = rows;
    for (const Range& range : merged) {
        const auto top = filled.find(range.top);
        if (top == filled.end() || static_cast<size_t>(range.left) >= top->second.size() ||
            top->second[static_cast<size_t>(range.left)].isEmpty())
            continue;
        const QString value = top->second[static_cast<size_t>(range.left)];
        for (int r = range.top; r <= range.bottom; ++r) {
            std::vector<QString>& cells = filled[r];
            if (cells.size() < static_cast<size_t>(range.right) + 1)
                cells.resize(static_cast<size_t>(range.right) + 1);
            for (int c = range.left; c <= range.right; ++c)
                cells[static_cast<size_t>(c)] = value;
        }
    }
    QByteArray csv;
    size_t width = 0;
    int line = 0;
    bool header = true;
    for (const auto& [row, cells] : filled) {
        // the cells past the last one that holds a text are no fields
        size_t used = cells.size();
        while (used > 0 && cells[used - 1].isEmpty())
            --used;
        if (used == 0)
            continue;
        if (header) {
            width = used;
            header = false;
        }
        csv.append(row - line, '\n');
        line = row;
        const size_t fields = std::max(used, width);
        for (size_t c = 0; c < fields; ++c) {
            if (c > 0)
                csv += ',';
            if (c < used)
                appendField(csv, cells[c]);
        }
    }
    if (!csv.isEmpty())
        csv += '\n';
    return csv;
}
