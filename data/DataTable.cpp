#include "data/DataTable.h"

#include "data/CsvReader.h"
#include "data/MapSetJoin.h"
#include "data/NumberReader.h"
#include "view/Diagnostics.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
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

size_t countLineFeeds(const char* begin, const char* end)
{
    size_t count = 0;
    while ((begin = static_cast<const char*>(
                std::memchr(begin, '\n', static_cast<size_t>(end - begin))))) {
        ++count;
        ++begin;
    }
    return count;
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

// Reads the whole file at once: the reader then splits bytes in memory without copying lines.
bool readWholeFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

} // namespace

bool DataTable::load(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        lastMessage = QStringLiteral("error - no such file found!");
        Diagnostics::out("error - no such file found!\n");
        return false;
    }
    // The reader holds the whole file and then its cells: a file beyond what it can hold is
    // refused before anything is read, and the table keeps what it had.
    if (info.isFile() && info.size() > maxFileSize) {
        const QLocale c = QLocale::c();
        lastMessage = QStringLiteral("error - the file is %1 (%2 bytes); files up to %3 can be "
                                     "loaded")
                          .arg(c.formattedDataSize(info.size(), 1))
                          .arg(info.size())
                          .arg(c.formattedDataSize(maxFileSize, 0));
        Diagnostics::out("%s\n", lastMessage.toUtf8().constData());
        return false;
    }
    QByteArray bytes;
    // Only a regular file: a directory cannot be read, and a pipe or device could block forever.
    if (!info.isFile() || !readWholeFile(path, bytes)) {
        lastMessage = QStringLiteral("error - can't open file");
        Diagnostics::out("error - can't open file\n");
        return false;
    }

    if (CsvReader::isCsvPath(path))
        return loadCsv(path, bytes);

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

    std::vector<std::vector<DataCell>> records;
    if (!lines.atEnd())
        records.reserve(countLineFeeds(begin, end));
    std::vector<Span> fields;
    fields.reserve(types.size());
    long long lineNumber = 2;
    long long firstLongLine = 0;
    long long firstEmptyLine = 0;
    while (!lines.atEnd()) {
        ++lineNumber;
        fields.clear();
        const Span line = lines.next();
        const bool empty = line.begin == line.end;
        const bool tooLong =
            forEachField(line, types.size(), [&](Span part) { fields.push_back(part); });
        // An empty line is one empty field: a row without values, not one with too many.
        if (empty && firstEmptyLine == 0)
            firstEmptyLine = lineNumber;
        if (tooLong && !empty && firstLongLine == 0)
            firstLongLine = lineNumber;
        std::vector<DataCell>& row = records.emplace_back(fields.size());
        for (size_t j = 0; j < fields.size(); ++j) {
            DataCell& cell = row[j];
            cell.type = types[j];
            if (cell.type == ColumnType::String)
                cell.text = decode(fields[j]);
            else
                cell.value = NumberReader::readFloat(fields[j].begin, fields[j].end);
        }
    }
    if (firstEmptyLine != 0)
        messages << QStringLiteral("warning - line %1 is empty").arg(firstEmptyLine);
    if (firstLongLine != 0)
        messages << QStringLiteral("warning - line %1 has more fields than column types; "
                                   "the extra fields are left out")
                        .arg(firstLongLine);

    setContent(std::move(names), std::move(types), std::move(records));
    mapSetFolder = info.absolutePath();
    lastMessage = messages.join(QLatin1Char('\n'));
    for (const QString& message : std::as_const(messages))
        Diagnostics::out("%s\n", message.toUtf8().constData());
    return true;
}

bool DataTable::loadCsv(const QString& path, const QByteArray& bytes)
{
    CsvReader reader;
    if (!reader.read(bytes)) {
        lastMessage = reader.messages.join(QLatin1Char('\n'));
        Diagnostics::out("%s\n", lastMessage.toUtf8().constData());
        return false;
    }
    DataTable loaded;
    loaded.setContent(std::move(reader.names), std::move(reader.types), std::move(reader.rows));
    loaded.mapSetFolder = QFileInfo(path).absolutePath();
    QStringList messages = reader.messages;
    const std::vector<QString>& names = loaded.columnNames;
    const bool anchored =
        names.size() >= 4 && names[2] == QLatin1String("x") && names[3] == QLatin1String("y");
    if (!anchored && MapSetJoin::join(loaded, path, mapSetChoice, &messages))
        messages.prepend(QStringLiteral("anchors from the map set in %1").arg(loaded.mapSetFolder));

    setContent(std::move(loaded.columnNames), std::move(loaded.columnTypes),
               std::move(loaded.rows));
    mapSetFolder = loaded.mapSetFolder;
    lastMessage = messages.join(QLatin1Char('\n'));
    for (const QString& message : std::as_const(messages))
        Diagnostics::out("%s\n", message.toUtf8().constData());
    return true;
}

void DataTable::setContent(std::vector<QString> names, std::vector<int> types,
                           std::vector<std::vector<DataCell>> newRows)
{
    columnNames = std::move(names);
    columnTypes = std::move(types);
    rows = std::move(newRows);
    rowCount = static_cast<int>(rows.size());
}

QString DataTable::notDataFileReason() const
{
    if (columnTypes.empty())
        return QStringLiteral("no column types on line 2");
    return {};
}

DataCell DataTable::getCell(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0 ||
        column >= static_cast<int>(rows[static_cast<size_t>(row)].size()))
        return {};
    return rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}
