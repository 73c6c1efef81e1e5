#include "data/CsvReader.h"

#include <QFileInfo>
#include <QLocale>
#include <csv.h>
#include <optional>

namespace {

struct Collector
{
    std::vector<std::vector<QString>> records;
    std::vector<QString> current;
    size_t limit = SIZE_MAX;
};

void takeField(void* field, size_t length, void* data)
{
    auto* collector = static_cast<Collector*>(data);
    collector->current.push_back(
        length == 0 ? QString()
                    : QString::fromUtf8(static_cast<const char*>(field), qsizetype(length)));
}

void takeRecord(int, void* data)
{
    auto* collector = static_cast<Collector*>(data);
    if (collector->records.size() < collector->limit)
        collector->records.push_back(std::move(collector->current));
    collector->current.clear();
}

// Only the space pads a field; a tab may be the separator.
int isPadding(unsigned char c)
{
    return c == CSV_SPACE;
}

// A cell as a number in the "C" locale: digits with a point, a sign and an exponent; no
// thousands separators, so "1,5" is text and never 15.
std::optional<double> number(QString text)
{
    static const QLocale c = [] {
        QLocale locale = QLocale::c();
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        return locale;
    }();
    text = text.trimmed();
    bool ok = false;
    const double value = c.toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// The separator a file uses: of comma, semicolon and tab, the one that splits the header into
// the most fields that the next records share.
char detectSeparator(const QByteArray& bytes)
{
    const QByteArray head = bytes.left(64 * 1024);
    char best = ',';
    size_t bestScore = 0;
    for (const char candidate : {',', ';', '\t'}) {
        const auto sample = CsvReader::records(head, candidate, 20);
        if (sample.empty() || sample.front().size() < 2)
            continue;
        const size_t width = sample.front().size();
        size_t agreeing = 0;
        for (const auto& record : sample)
            agreeing += record.size() == width ? 1 : 0;
        const size_t score = agreeing * 1000 + width;
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

int inferType(const QString& name, const std::vector<std::vector<QString>>& records, size_t column)
{
    bool any = false;
    bool allNumbers = true;
    bool allPercent = true;
    for (size_t r = 1; r < records.size() && allNumbers; ++r) {
        if (column >= records[r].size())
            continue;
        const QString cell = records[r][column].trimmed();
        if (cell.isEmpty())
            continue;
        any = true;
        const bool percent = cell.endsWith(QLatin1Char('%'));
        allPercent = allPercent && percent;
        allNumbers = number(percent ? cell.chopped(1) : cell).has_value();
    }
    if (!any || !allNumbers)
        return ColumnType::String;
    if (allPercent || name.trimmed().endsWith(QLatin1Char('%')))
        return ColumnType::Percent;
    return ColumnType::Float;
}

} // namespace

bool CsvReader::isCsvPath(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
}

std::vector<std::vector<QString>> CsvReader::records(const QByteArray& bytes, char sep,
                                                     size_t limit)
{
    Collector collector;
    collector.limit = limit;
    csv_parser parser;
    if (csv_init(&parser, 0) != 0)
        return {};
    csv_set_delim(&parser, static_cast<unsigned char>(sep));
    csv_set_space_func(&parser, isPadding);
    const char* data = bytes.constData();
    size_t size = size_t(bytes.size());
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        data += 3;
        size -= 3;
    }
    // Fed in blocks so that a sample stops early.
    constexpr size_t block = 64 * 1024;
    for (size_t offset = 0; offset < size && collector.records.size() < limit; offset += block)
        csv_parse(&parser, data + offset, std::min(block, size - offset), takeField, takeRecord,
                  &collector);
    csv_fini(&parser, takeField, takeRecord, &collector);
    csv_free(&parser);
    return std::move(collector.records);
}

bool CsvReader::read(const QByteArray& bytes)
{
    separator = detectSeparator(bytes);
    const auto all = records(bytes, separator);
    names.clear();
    types.clear();
    rows.clear();
    messages.clear();
    if (all.empty()) {
        messages << QStringLiteral("error - the file has no header row");
        return false;
    }
    names = all.front();
    for (size_t c = 0; c < names.size(); ++c)
        types.push_back(inferType(names[c], all, c));

    rows.reserve(all.size() - 1);
    size_t firstLong = 0;
    size_t firstShort = 0;
    for (size_t r = 1; r < all.size(); ++r) {
        const std::vector<QString>& record = all[r];
        if (record.size() > names.size() && firstLong == 0)
            firstLong = r + 1;
        if (record.size() < names.size() && firstShort == 0)
            firstShort = r + 1;
        // every row gets a cell per column: a short record's missing cells are empty
        std::vector<DataCell>& row = rows.emplace_back(names.size());
        for (size_t c = 0; c < names.size(); ++c) {
            DataCell& cell = row[c];
            cell.type = types[c];
            const QString text = c < record.size() ? record[c] : QString();
            if (cell.type == ColumnType::String) {
                cell.text = text;
            } else {
                QString trimmed = text.trimmed();
                if (trimmed.endsWith(QLatin1Char('%')))
                    trimmed.chop(1);
                cell.value = float(number(trimmed).value_or(0.0));
            }
        }
    }
    if (firstLong != 0)
        messages << QStringLiteral("warning - record %1 has more fields than the header; the "
                                   "extra fields are left out")
                        .arg(firstLong);
    if (firstShort != 0)
        messages << QStringLiteral("warning - record %1 has fewer fields than the header; the "
                                   "missing ones are empty")
                        .arg(firstShort);
    return true;
}

QString CsvReader::typeSummary(const std::vector<int>& columnTypes)
{
    int text = 0;
    int numbers = 0;
    for (const int type : columnTypes)
        (type == ColumnType::String ? text : numbers) += 1;
    return QStringLiteral("%1 text, %2 %3")
        .arg(text)
        .arg(numbers)
        .arg(numbers == 1 ? QStringLiteral("number") : QStringLiteral("numbers"));
}
