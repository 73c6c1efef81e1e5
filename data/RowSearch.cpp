#include "data/RowSearch.h"

#include "data/DataTable.h"

#include <algorithm>
#include <string_view>

namespace {

bool plainAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 32 && c.unicode() < 127; });
}

} // namespace

QString RowSearch::fold(const QString& text)
{
    if (plainAscii(text))
        return text.toLower();
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.isMark())
            continue;
        result += c.category() == QChar::Other_Control ? QLatin1Char(' ') : c;
    }
    return result.toCaseFolded();
}

RowSearch::RowSearch(const std::shared_ptr<const DataTable>& table, int column)
    : source(table), sourceAddress(table.get())
{
    if (!table)
        return;
    const int rows = table->getRowCount();
    const bool hasColumn = column >= 0 && size_t(column) < table->getColumnNames().size();
    starts.reserve(size_t(rows) + 1);
    for (int r = 0; r < rows; ++r) {
        starts.push_back(folded.size());
        if (hasColumn) {
            const QString text = table->getCell(r, column).text;
            // most names are plain ASCII: lowered in place, without a folded copy
            if (plainAscii(text)) {
                for (const QChar c : text)
                    folded += char(c.unicode() >= 'A' && c.unicode() <= 'Z' ? c.unicode() + 32
                                                                            : c.unicode());
            } else {
                folded += fold(text).toStdString();
            }
        }
        // rows apart, so no match runs from one into the next
        folded += '\n';
    }
    starts.push_back(folded.size());
}

bool RowSearch::madeFor(const std::shared_ptr<const DataTable>& table) const
{
    return table && table.get() == sourceAddress && source.lock() == table;
}

std::vector<int> RowSearch::find(const QString& text) const
{
    std::vector<int> rows;
    const std::string needle = fold(text).toStdString();
    if (needle.empty() || starts.size() < 2)
        return rows;
    const std::string_view haystack(folded);
    for (std::size_t at = haystack.find(needle); at != std::string_view::npos;) {
        // the row the match lies in, then on from the next row's start
        const auto next = std::upper_bound(starts.begin(), starts.end(), at);
        rows.push_back(int(next - starts.begin()) - 1);
        if (next == starts.end())
            break;
        at = haystack.find(needle, *next);
    }
    return rows;
}
