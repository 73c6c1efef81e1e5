#include "data/DataTable.h"

#include "common/Diagnostics.h"
#include "data/TableReader.h"
#include "data/TableReaders.h"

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

QString decode(const char* begin, const char* end)
{
    // Invalid UTF-8 becomes replacement characters; a NUL byte stays a character.
    return begin == end ? QString() : QString::fromUtf8(begin, end - begin);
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

    const TableReaders::Choice choice = TableReaders::choose(path, bytes);
    if (!choice.reader) {
        lastMessage = choice.refusal;
        Diagnostics::out("%s\n", lastMessage.toUtf8().constData());
        return false;
    }
    auto loaded = std::make_unique<DataTable>();
    loaded->mapSetChoice = mapSetChoice;
    loaded->choices = choices;
    loaded->mapSetFolder = info.absolutePath();
    const TableReader::Outcome read = choice.reader->read(path, bytes, *loaded, progress);
    if (read == TableReader::Outcome::Cancelled) {
        lastMessage = QStringLiteral("load cancelled");
        return false;
    }
    if (read == TableReader::Outcome::Refused) {
        lastMessage = loaded->lastMessage;
        Diagnostics::out("%s\n", lastMessage.toUtf8().constData());
        return false;
    }
    *this = std::move(*loaded);
    if (!lastMessage.isEmpty())
        Diagnostics::out("%s\n", lastMessage.toUtf8().constData());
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

void DataTable::setRowLengths(std::vector<std::uint32_t> lengths)
{
    rowLengths = std::move(lengths);
}

void DataTable::setRowLines(int firstLine, std::vector<std::uint32_t> lines)
{
    firstRowLine = firstLine;
    rowLines = std::move(lines);
}

bool DataTable::isMissing(int row, int column) const
{
    const int type = getType(row, column);
    return (type == ColumnType::Float || type == ColumnType::Percent ||
            type == ColumnType::Date) &&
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
        cell.text = decode(kept.text.data() + first, kept.text.data() + last);
    }
    return cell;
}
