#include "data/DataTable.h"

#include "common/Diagnostics.h"
#include "data/CsvReader.h"
#include "data/LineFeeds.h"
#include "data/MapSetJoin.h"
#include "data/NumberReader.h"
#include "data/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <sys/stat.h>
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

// A path as it can be shown in one line of output: control characters as '?'.
QString shownPath(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("an empty file name");
    QString shown = QDir::toNativeSeparators(path);
    for (QChar& c : shown)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char('?');
    return shown;
}

// What a path names when it is no regular file.
QString notAFile(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("it is a folder");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("it is a pipe");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return QStringLiteral("it is a device");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("it is a socket");
    return QStringLiteral("it is not a regular file");
}

enum class ReadOutcome { Read, Failed, Stopped };

// Reads the whole file at once: the reader then splits bytes in memory without copying lines.
// Read in pieces, so that a stop is heard between them; `reason` says why reading failed.
ReadOutcome readWholeFile(const QString& path, qint64 size, QByteArray& bytes,
                          const DataTable::Progress& progress, QString& reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        reason = file.errorString();
        return ReadOutcome::Failed;
    }
    constexpr qint64 piece = qint64(16) << 20;
    bytes = QByteArray(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        if (progress && !progress(0))
            return ReadOutcome::Stopped;
        const qint64 got = file.read(bytes.data() + done, std::min(piece, size - done));
        if (got <= 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    // a file that grew since, or one whose size says nothing (as some system files)
    if (done == size && file.error() == QFileDevice::NoError)
        bytes += file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return ReadOutcome::Failed;
    }
    return ReadOutcome::Read;
}

} // namespace

bool DataTable::load(const QString& path, const Progress& progress)
{
    try {
        return loadFile(path, progress);
    } catch (const std::bad_alloc&) {
        // Everything the load built is freed by now; the table is as it was.
        lastMessage = QStringLiteral("error - not enough memory to load %1").arg(shownPath(path));
        Diagnostics::out("%s\n", lastMessage.toUtf8().constData());
        return false;
    }
}

bool DataTable::loadFile(const QString& path, const Progress& progress)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        lastMessage = QStringLiteral("error - no such file found! (%1)").arg(shownPath(path));
        Diagnostics::out("%s\n", lastMessage.toUtf8().constData());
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
    QString reason;
    const ReadOutcome outcome = info.isFile()
                                    ? readWholeFile(path, info.size(), bytes, progress, reason)
                                    : (reason = notAFile(path), ReadOutcome::Failed);
    if (outcome == ReadOutcome::Stopped) {
        lastMessage = QStringLiteral("load cancelled");
        return false;
    }
    if (outcome == ReadOutcome::Failed) {
        lastMessage =
            QStringLiteral("error - can't open file (%1: %2)").arg(shownPath(path), reason);
        Diagnostics::out("%s\n", lastMessage.toUtf8().constData());
        return false;
    }

    if (CsvReader::isCsvPath(path) || CsvReader::looksLikeCsv(bytes))
        return loadCsv(path, bytes, progress);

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
                if (!progress(percent)) {
                    lastMessage = QStringLiteral("load cancelled");
                    return false;
                }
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

    // what may still need memory comes first: a failure leaves the table as it was
    QString folder = info.absolutePath();
    QString allMessages = messages.join(QLatin1Char('\n'));
    columnNames = std::move(names);
    columnTypes = std::move(types);
    columns = std::move(read);
    rowLengths = std::move(lengths);
    rowCount = static_cast<int>(rowsRead);
    firstRowLine = 3;
    rowLines.clear();
    mapSetFolder = std::move(folder);
    joined = false;
    joinRefusal.clear();
    csv = false;
    lastMessage = std::move(allMessages);
    for (const QString& message : std::as_const(messages))
        Diagnostics::out("%s\n", message.toUtf8().constData());
    return true;
}

void DataTable::setContent(std::vector<QString> names, std::vector<int> types,
                           std::vector<std::vector<DataCell>> rows)
{
    size_t width = 0;
    for (const std::vector<DataCell>& row : rows)
        width = std::max(width, row.size());
    const size_t count = rows.size();
    std::vector<Column> kept(width);
    std::vector<std::uint32_t> lengths;
    for (size_t j = 0; j < width; ++j) {
        Column& column = kept[j];
        bool typeSet = false;
        bool mixed = false;
        bool anyValue = false;
        bool anyText = false;
        for (const std::vector<DataCell>& row : rows) {
            if (j >= row.size())
                continue;
            const DataCell& cell = row[j];
            if (!typeSet) {
                column.type = cell.type;
                typeSet = true;
            }
            mixed = mixed || cell.type != column.type;
            anyValue = anyValue || cell.value != 0.0f || std::signbit(cell.value);
            anyText = anyText || !cell.text.isEmpty();
        }
        if (mixed)
            column.types.reserve(count);
        if (anyValue)
            column.values.reserve(count);
        if (anyText)
            column.ends.reserve(count);
        for (const std::vector<DataCell>& row : rows) {
            const DataCell cell = j < row.size() ? row[j] : DataCell{};
            if (mixed)
                column.types.push_back(static_cast<std::uint8_t>(cell.type));
            if (anyValue && std::isnan(cell.number))
                column.keepValue(cell.value);
            else if (anyValue)
                column.keepValue(cell.value, cell.number);
            if (anyText) {
                column.text += cell.text.toUtf8().toStdString();
                column.ends.push_back(column.text.size());
            }
        }
    }
    for (const std::vector<DataCell>& row : rows) {
        if (row.size() < width) {
            lengths.reserve(count);
            for (const std::vector<DataCell>& each : rows)
                lengths.push_back(static_cast<std::uint32_t>(each.size()));
            break;
        }
    }
    columnNames = std::move(names);
    columnTypes = std::move(types);
    columns = std::move(kept);
    rowLengths = std::move(lengths);
    rowCount = static_cast<int>(count);
}

std::string_view DataTable::textBytes(int row, int column) const
{
    if (column < 0 || column >= getRowLength(row))
        return {};
    const auto r = static_cast<size_t>(row);
    const Column& kept = columns[static_cast<size_t>(column)];
    if (kept.ends.empty())
        return {};
    const std::uint64_t first = r == 0 ? 0 : kept.ends[r - 1];
    return {kept.text.data() + first, static_cast<size_t>(kept.ends[r] - first)};
}

float DataTable::getValue(int row, int column) const
{
    if (column < 0 || column >= getRowLength(row))
        return 0.0f;
    const std::vector<float>& values = columns[static_cast<size_t>(column)].values;
    return values.empty() ? 0.0f : values[static_cast<size_t>(row)];
}

int DataTable::getType(int row, int column) const
{
    if (column < 0 || column >= getRowLength(row))
        return 0;
    const Column& kept = columns[static_cast<size_t>(column)];
    return kept.types.empty() ? kept.type : kept.types[static_cast<size_t>(row)];
}

int DataTable::getRowLength(int row) const
{
    if (row < 0 || row >= rowCount)
        return 0;
    return rowLengths.empty() ? static_cast<int>(columns.size())
                              : static_cast<int>(rowLengths[static_cast<size_t>(row)]);
}

std::vector<DataCell> DataTable::getRow(int row) const
{
    std::vector<DataCell> cells;
    const int length = getRowLength(row);
    cells.reserve(static_cast<size_t>(length));
    for (int j = 0; j < length; ++j)
        cells.push_back(getCell(row, j));
    return cells;
}

void DataTable::setColumns(std::vector<QString> names, std::vector<int> types,
                           std::vector<Column> built, int rows)
{
    columnNames = std::move(names);
    columnTypes = std::move(types);
    columns = std::move(built);
    rowLengths.clear();
    rowCount = rows;
}

bool DataTable::loadCsv(const QString& path, QByteArray& bytes, const Progress& progress)
{
    CsvReader reader;
    if (!reader.read(bytes, progress)) {
        if (reader.cancelled) {
            lastMessage = QStringLiteral("load cancelled");
            return false;
        }
        lastMessage = reader.messages.join(QLatin1Char('\n'));
        Diagnostics::out("%s\n", lastMessage.toUtf8().constData());
        return false;
    }
    DataTable loaded;
    loaded.setColumns(std::move(reader.names), std::move(reader.types), std::move(reader.columns),
                      reader.rowCount);
    loaded.firstRowLine = reader.firstRowLine;
    loaded.rowLines = std::move(reader.rowLines);
    loaded.mapSetFolder = QFileInfo(path).absolutePath();
    QStringList messages = reader.messages;
    const std::vector<QString>& names = loaded.columnNames;
    const bool anchored =
        names.size() >= 4 && names[2] == QLatin1String("x") && names[3] == QLatin1String("y");
    const char separator = reader.separator;
    // The first field of each record as written, for a key column read as numbers.
    const auto keyTexts = [&bytes, separator] { return CsvReader::firstFields(bytes, separator); };
    loaded.csv = true;
    if (!anchored) {
        const MapSetJoin::Outcome outcome =
            MapSetJoin::join(loaded, path, mapSetChoice, &messages, keyTexts);
        if (outcome.joined)
            messages.prepend(
                QStringLiteral("anchors from the map set in %1").arg(loaded.mapSetFolder));
        loaded.joinRefusal = outcome.refusal;
        loaded.notOnMap = outcome.notOnMap;
        loaded.withoutRow = outcome.withoutRow;
    } else if (!mapSetChoice.isEmpty()) {
        messages << QStringLiteral("warning - the map set %1 is not used: the file has x and y "
                                   "columns of its own")
                        .arg(mapSetChoice);
    }

    // the file's bytes are not needed any more
    bytes = QByteArray();
    const QString choice = mapSetChoice;
    QString allMessages = messages.join(QLatin1Char('\n'));
    *this = std::move(loaded);
    mapSetChoice = choice;
    lastMessage = std::move(allMessages);
    for (const QString& message : std::as_const(messages))
        Diagnostics::out("%s\n", message.toUtf8().constData());
    return true;
}

bool DataTable::isMissing(int row, int column) const
{
    const int type = getType(row, column);
    return (type == ColumnType::Float || type == ColumnType::Percent) &&
           std::isnan(getValue(row, column));
}

int DataTable::fileLine(int row) const
{
    if (row >= 0 && static_cast<size_t>(row) < rowLines.size())
        return static_cast<int>(rowLines[static_cast<size_t>(row)]);
    return firstRowLine + row;
}

QString DataTable::notDataFileReason() const
{
    if (columnTypes.empty())
        return QStringLiteral("no column types on line 2");
    return {};
}

DataCell DataTable::getCell(int row, int column) const
{
    if (column < 0 || column >= getRowLength(row))
        return {};
    const auto r = static_cast<size_t>(row);
    const Column& kept = columns[static_cast<size_t>(column)];
    DataCell cell;
    cell.type = kept.types.empty() ? kept.type : kept.types[r];
    if (!kept.values.empty())
        cell.value = kept.values[r];
    if (!kept.exact.empty())
        cell.number = kept.exact[r];
    if (!kept.ends.empty()) {
        const std::uint64_t first = r == 0 ? 0 : kept.ends[r - 1];
        const std::uint64_t last = kept.ends[r];
        cell.text = decode({kept.text.data() + first, kept.text.data() + last});
    }
    return cell;
}
