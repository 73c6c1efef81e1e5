#include "data/DataFileReader.h"

#include "data/LineFeeds.h"
#include "data/NumberReader.h"

#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// A run of bytes of the file (a line or a field); not terminated.
struct Span
{
    const char* begin;
    const char* end;
};

// Hands out the file's lines. A line ends at a LF; a CR right before that LF belongs to the line
// end, and so does a CR that is the very last byte of the file (a CRLF file cut after its CR).
// Any other CR is an ordinary character of its field: the format ends lines with LF, and a file
// that ends them with CR alone reads as one long line.
class LineCursor
{
public:
    LineCursor(const char* first, const char* last) : position(first), end(last) {}

    bool atEnd() const { return position == end; }
    const char* at() const { return position; }

    // The next line; at the end of the file an empty one.
    Span next()
    {
        const char* lineBegin = position;
        const auto* feed = static_cast<const char*>(
            std::memchr(position, '\n', static_cast<size_t>(end - position)));
        const char* lineEnd = feed ? feed : end;
        position = feed ? feed + 1 : end;
        if (lineEnd != lineBegin && lineEnd[-1] == '\r')
            --lineEnd;
        return {lineBegin, lineEnd};
    }

private:
    const char* position;
    const char* end;
};

// Calls `take(field)` for the fields of `line` in order, at most `limit` of them; returns true
// when the line has more fields than that. Every line has at least one field.
template <typename Take> bool forEachField(Span line, size_t limit, Take take)
{
    const char* fieldBegin = line.begin;
    for (size_t count = 0;; ++count) {
        if (count == limit)
            return true;
        const auto* separator = static_cast<const char*>(
            std::memchr(fieldBegin, ';', static_cast<size_t>(line.end - fieldBegin)));
        if (!separator) {
            take(Span{fieldBegin, line.end});
            return false;
        }
        take(Span{fieldBegin, separator});
        fieldBegin = separator + 1;
    }
}

bool spanIs(Span span, const char* word)
{
    const size_t length = std::strlen(word);
    return static_cast<size_t>(span.end - span.begin) == length &&
           std::memcmp(span.begin, word, length) == 0;
}

int typeCode(Span word)
{
    if (spanIs(word, "string"))
        return ColumnType::String;
    if (spanIs(word, "float"))
        return ColumnType::Float;
    if (spanIs(word, "percent"))
        return ColumnType::Percent;
    return 0;
}

// A field of the file as it can be quoted in one line of output: control characters shown as
// '?', and a long field cut short.
QString quoted(Span span)
{
    constexpr qsizetype longest = 32;
    QString text = QString::fromUtf8(span.begin, span.end - span.begin);
    if (text.size() > longest)
        text = text.left(longest) + QStringLiteral("...");
    for (QChar& c : text)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char('?');
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString decode(Span span)
{
    // Invalid UTF-8 becomes replacement characters; a NUL byte stays a character.
    return span.begin == span.end ? QString()
                                  : QString::fromUtf8(span.begin, span.end - span.begin);
}

} // namespace

QString DataFileReader::title() const
{
    return QStringLiteral("Text data files");
}

QStringList DataFileReader::patterns() const
{
    return {QStringLiteral("*.txt")};
}

TableReader::Fit DataFileReader::fits(const QByteArray&) const
{
    // any bytes read as a data file; the choice falls back on it
    return Fit::No;
}

TableReader::Outcome DataFileReader::read(const QString&, QByteArray& bytes, DataTable& table,
                                          const DataTable::Progress& progress) const
{
    using Column = DataTable::Column;
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    // A byte order mark is no part of the first column name.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        begin += 3;
    LineCursor lines(begin, end);
    QStringList messages;

    std::vector<QString> names;
    forEachField(lines.next(), SIZE_MAX, [&](Span field) { names.push_back(decode(field)); });

    std::vector<int> types;
    // A word that is no type shifts the types after it one column to the left: name the first.
    const Span typeLine = lines.next();
    long long field = 0;
    long long unknown = 0;
    QString firstUnknown;
    forEachField(typeLine, SIZE_MAX, [&](Span word) {
        ++field;
        if (const int code = typeCode(word)) {
            types.push_back(code);
        } else if (typeLine.begin != typeLine.end && unknown++ == 0) {
            firstUnknown = QStringLiteral("warning - line 2, field %1: %2 is no column type "
                                          "(string, float or percent)")
                               .arg(field)
                               .arg(quoted(word));
        }
    });
    if (unknown == 2)
        firstUnknown += QStringLiteral(", nor is 1 more field");
    else if (unknown > 2)
        firstUnknown += QStringLiteral(", nor are %1 more fields").arg(unknown - 1);
    if (unknown > 0)
        messages << firstUnknown;
    if (names.size() > types.size())
        messages << QStringLiteral("warning - %1 column names but only %2 column types")
                        .arg(names.size())
                        .arg(types.size());

    const size_t width = types.size();
    std::vector<Column> read(width);
    for (size_t j = 0; j < width; ++j)
        read[j].type = types[j];
    const size_t expectedRows = lines.atEnd() ? 0 : countLineFeeds(begin, end) + 1;
    for (Column& column : read) {
        if (column.type == ColumnType::String)
            column.ends.reserve(expectedRows);
        else
            column.values.reserve(expectedRows);
    }
    std::vector<std::uint32_t> lengths;
    bool shortRows = false;
    std::vector<Span> fields;
    fields.reserve(width);
    size_t rowsRead = 0;
    long long lineNumber = 2;
    long long firstLongLine = 0;
    int percentTold = -1;
    const auto fileSize = static_cast<double>(end - begin);
    long long firstEmptyLine = 0;
    while (!lines.atEnd()) {
        if (progress && rowsRead % 8192 == 0) {
            const int percent = static_cast<int>(static_cast<double>(lines.at() - begin) * 100.0 /
                                                 std::max(fileSize, 1.0));
            if (percent != percentTold) {
                percentTold = percent;
                if (!progress(percent))
                    return Outcome::Cancelled;
            }
        }
        ++lineNumber;
        fields.clear();
        const Span line = lines.next();
        const bool empty = line.begin == line.end;
        const bool tooLong = forEachField(line, width, [&](Span part) { fields.push_back(part); });
        // An empty line is one empty field: a row without values, not one with too many.
        if (empty && firstEmptyLine == 0)
            firstEmptyLine = lineNumber;
        if (tooLong && !empty && firstLongLine == 0)
            firstLongLine = lineNumber;
        if (fields.size() < width && !shortRows) {
            shortRows = true;
            lengths.assign(rowsRead, static_cast<std::uint32_t>(width));
        }
        if (shortRows)
            lengths.push_back(static_cast<std::uint32_t>(fields.size()));
        for (size_t j = 0; j < width; ++j) {
            Column& column = read[j];
            const bool present = j < fields.size();
            if (column.type == ColumnType::String) {
                if (present)
                    column.text.append(fields[j].begin,
                                       static_cast<size_t>(fields[j].end - fields[j].begin));
                column.ends.push_back(column.text.size());
            } else {
                if (!present) {
                    column.keepValue(0.0f);
                } else if (NumberReader::beyondFloat(fields[j].begin, fields[j].end)) {
                    const double wide = NumberReader::readDouble(fields[j].begin, fields[j].end);
                    column.keepValue(static_cast<float>(wide), wide);
                } else {
                    column.keepValue(NumberReader::readFloat(fields[j].begin, fields[j].end));
                }
            }
        }
        ++rowsRead;
        // Once a few rows show how long the texts are, the buffers grow once, not by doubling.
        if (rowsRead == 4096 && expectedRows > rowsRead) {
            for (Column& column : read)
                column.text.reserve(column.text.size() / rowsRead * expectedRows * 9 / 8);
        }
    }
    for (Column& column : read) {
        if (column.text.capacity() > column.text.size() + column.text.size() / 8 + 4096)
            column.text.shrink_to_fit();
        // A column of numbers keeps no text, a column of texts no numbers.
        if (column.type == ColumnType::String)
            column.dropValues();
    }
    if (firstEmptyLine != 0)
        messages << QStringLiteral("warning - line %1 is empty").arg(firstEmptyLine);
    if (firstLongLine != 0)
        messages << QStringLiteral("warning - line %1 has more fields than column types; "
                                   "the extra fields are left out")
                        .arg(firstLongLine);

    table.setColumns(std::move(names), std::move(types), std::move(read),
                     static_cast<int>(rowsRead));
    table.setRowLengths(std::move(lengths));
    table.lastMessage = messages.join(QLatin1Char('\n'));
    return Outcome::Read;
}
