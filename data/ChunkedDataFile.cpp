#include "data/ChunkedDataFile.h"

#include "data/ChunkWorkers.h"
#include "data/LineFeeds.h"
#include "data/NumberReader.h"
#include "data/NumberText.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// A run of bytes of the file (a line or a field); not terminated.
struct Span
{
    const char* begin;
    const char* end;
};

// Hands out the lines of a run of whole lines. A line ends at a LF; a CR right before that LF
// belongs to the line end, and so does a CR that is the very last byte of the file (a CRLF file
// cut after its CR). Any other CR is an ordinary character of its field: the format ends lines
// with LF, and a file that ends them with CR alone reads as one long line.
class LineCursor
{
public:
    LineCursor(const char* first, const char* last) : position(first), end(last) {}

    bool atEnd() const { return position == end; }
    const char* at() const { return position; }

    // The next line; at the end an empty one.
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

int typeCode(const std::string& word)
{
    if (word == "string")
        return ColumnType::String;
    if (word == "float")
        return ColumnType::Float;
    if (word == "percent")
        return ColumnType::Percent;
    return 0;
}

// The start of a field as it can be quoted in one line of output: control characters shown as
// '?', and a long field cut short. `whole` says whether `start` is all of the field.
QString quoted(const std::string& start, bool whole)
{
    constexpr qsizetype longest = 32;
    QString text = QString::fromUtf8(start.data(), static_cast<qsizetype>(start.size()));
    if (text.size() > longest || !whole)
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

// The type words of line 2, fed in pieces so that a line of any length costs no more than its
// longest type word. A word that is no type shifts the types after it one column to the left:
// the first is named.
class TypeWords
{
public:
    explicit TypeWords(bool emptyLine) : empty(emptyLine) {}

    void feed(const char* s, size_t length)
    {
        for (const char* p = s; p != s + length;) {
            const auto* separator =
                static_cast<const char*>(std::memchr(p, ';', static_cast<size_t>(s + length - p)));
            const char* wordEnd = separator ? separator : s + length;
            const size_t room = kept - std::min(kept, word.size());
            word.append(p, std::min(room, static_cast<size_t>(wordEnd - p)));
            wordLength += static_cast<size_t>(wordEnd - p);
            if (!separator)
                break;
            finishWord();
            p = separator + 1;
        }
    }

    void finish()
    {
        finishWord();
        if (unknown == 2)
            firstUnknown += QStringLiteral(", nor is 1 more field");
        else if (unknown > 2)
            firstUnknown += QStringLiteral(", nor are %1 more fields").arg(unknown - 1);
    }

    std::vector<int> types;
    long long unknown = 0;
    QString firstUnknown;

private:
    void finishWord()
    {
        ++field;
        const int code = wordLength == word.size() ? typeCode(word) : 0;
        if (code) {
            types.push_back(code);
        } else if (!empty && unknown++ == 0) {
            firstUnknown = QStringLiteral("warning - line 2, field %1: %2 is no column type "
                                          "(string, float or percent)")
                               .arg(field)
                               .arg(quoted(word, wordLength == word.size()));
        }
        word.clear();
        wordLength = 0;
    }

    // enough of a word to quote its first 32 characters, whatever their encoding
    static constexpr size_t kept = 256;
    const bool empty;
    std::string word;
    size_t wordLength = 0;
    long long field = 0;
};

// Where the line [begin, next) ends without its line end: the LF, a CR before it, a CR that is
// the last byte of the file (as LineCursor has it).
size_t lineEnd(const ChunkSource& source, size_t begin, size_t next)
{
    std::vector<char> byte;
    size_t end = next;
    if (end > begin) {
        const char* last = source.bytes(end - 1, 1, byte);
        if (last && *last == '\n')
            --end;
    }
    if (end > begin) {
        const char* last = source.bytes(end - 1, 1, byte);
        if (last && *last == '\r')
            --end;
    }
    return end;
}

// The cells of one chunk of rows, as one walk over them reads them.
struct RowsPiece
{
    std::vector<DataTable::Column> columns;
    std::vector<std::uint32_t> lengths; // filled once a row is short
    bool shortRows = false;
    size_t rows = 0;
    size_t firstEmpty = 0; // row of the first empty line, counted from 1; 0: none
    size_t firstLong = 0;  // row of the first line with more fields than types
    bool readFailed = false;
};

// Reads the rows of whole lines [begin, end) into `piece`; false when `stop` was seen.
bool readRows(const char* begin, const char* end, const std::vector<int>& types, RowsPiece& piece,
              const std::atomic<bool>& stop, std::atomic<size_t>& done)
{
    const size_t width = types.size();
    std::vector<DataTable::Column>& read = piece.columns;
    read.resize(width);
    for (size_t j = 0; j < width; ++j)
        read[j].type = types[j];
    LineCursor lines(begin, end);
    const size_t expectedRows = lines.atEnd() ? 0 : countLineFeeds(begin, end) + 1;
    for (DataTable::Column& column : read) {
        if (column.type == ColumnType::String)
            column.ends.reserve(expectedRows);
        else
            column.values.reserve(expectedRows);
    }
    std::vector<Span> fields;
    fields.reserve(width);
    const char* told = begin;
    while (!lines.atEnd()) {
        if (piece.rows % 8192 == 0) {
            if (stop)
                return false;
            done += static_cast<size_t>(lines.at() - told);
            told = lines.at();
        }
        fields.clear();
        const Span line = lines.next();
        const bool empty = line.begin == line.end;
        const bool tooLong = forEachField(line, width, [&](Span part) { fields.push_back(part); });
        // An empty line is one empty field: a row without values, not one with too many.
        if (empty && piece.firstEmpty == 0)
            piece.firstEmpty = piece.rows + 1;
        if (tooLong && !empty && piece.firstLong == 0)
            piece.firstLong = piece.rows + 1;
        if (fields.size() < width && !piece.shortRows) {
            piece.shortRows = true;
            piece.lengths.assign(piece.rows, static_cast<std::uint32_t>(width));
        }
        if (piece.shortRows)
            piece.lengths.push_back(static_cast<std::uint32_t>(fields.size()));
        for (size_t j = 0; j < width; ++j) {
            DataTable::Column& column = read[j];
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
        ++piece.rows;
        // Once a few rows show how long the texts are, the buffers grow once, not by doubling.
        if (piece.rows == 4096 && expectedRows > piece.rows) {
            for (DataTable::Column& column : read)
                column.text.reserve(column.text.size() / piece.rows * expectedRows * 9 / 8);
        }
    }
    done += static_cast<size_t>(end - told);
    return true;
}

// Frees a vector's memory, not only its elements.
template <typename Vector> void release(Vector& vector)
{
    Vector().swap(vector);
}

// One column from the chunks' cells of it, in order; each chunk's share is freed once copied, so
// that the table and its chunks are not held twice over.
DataTable::Column joinColumn(std::vector<RowsPiece>& pieces, size_t j, size_t rows)
{
    DataTable::Column out;
    out.type = pieces.front().columns[j].type;
    if (out.type == ColumnType::String) {
        out.ends.reserve(rows);
        std::uint64_t base = 0;
        size_t bytes = 0;
        for (RowsPiece& piece : pieces) {
            DataTable::Column& column = piece.columns[j];
            for (const std::uint64_t end : column.ends)
                out.ends.push_back(base + end);
            base += column.text.size();
            bytes += column.text.size();
            release(column.ends);
        }
        out.text.reserve(bytes);
        for (RowsPiece& piece : pieces) {
            out.text += piece.columns[j].text;
            release(piece.columns[j].text);
        }
        return out;
    }
    const bool exact = std::any_of(pieces.begin(), pieces.end(),
                                   [j](const RowsPiece& p) { return !p.columns[j].exact.empty(); });
    out.values.reserve(rows);
    if (exact)
        out.exact.reserve(rows);
    for (RowsPiece& piece : pieces) {
        DataTable::Column& column = piece.columns[j];
        out.values.insert(out.values.end(), column.values.begin(), column.values.end());
        if (exact && !column.exact.empty()) {
            out.exact.insert(out.exact.end(), column.exact.begin(), column.exact.end());
        } else if (exact) {
            // before the first number with more digits than a float keeps, as the walk widens
            for (const float value : column.values)
                out.exact.push_back(NumberText::widened(value));
        }
        column.dropValues();
    }
    return out;
}

} // namespace

QString ChunkedDataFile::notDataFileLine()
{
    return QStringLiteral("error - not a data file: no column types on line 2");
}

ChunkedDataFile::Outcome ChunkedDataFile::read(const ChunkSource& source, const ReadPlan& plan,
                                               const DataTable::Progress& progress)
{
    const size_t size = source.size();
    std::vector<char> buffer;
    // A byte order mark is no part of the first column name.
    size_t first = 0;
    if (const char* mark = source.bytes(0, std::min<size_t>(size, 3), buffer);
        mark && size >= 3 && std::memcmp(mark, "\xEF\xBB\xBF", 3) == 0)
        first = 3;

    // Line 2 first, in pieces: a file that is no data file is refused before its names are read.
    const size_t second = source.lineStartAfter(first);
    const size_t rowsStart = source.lineStartAfter(second);
    const size_t typesEnd = lineEnd(source, second, rowsStart);
    TypeWords words(typesEnd == second);
    constexpr size_t piece = 1 << 20;
    for (size_t at = second; at < typesEnd; at += piece) {
        const size_t count = std::min(piece, typesEnd - at);
        const char* got = source.bytes(at, count, buffer);
        if (!got)
            return Outcome::ReadFailed;
        words.feed(got, count);
    }
    words.finish();
    if (words.types.empty())
        return Outcome::NotDataFile;
    types = std::move(words.types);

    {
        const size_t namesEnd = lineEnd(source, first, second);
        const char* line = source.bytes(first, namesEnd - first, buffer);
        if (!line)
            return Outcome::ReadFailed;
        const Span span{line, line + (namesEnd - first)};
        forEachField(span, SIZE_MAX, [&](Span field) { names.push_back(decode(field)); });
        release(buffer);
    }
    if (words.unknown > 0)
        messages << words.firstUnknown;
    if (names.size() > types.size())
        messages << QStringLiteral("warning - %1 column names but only %2 column types")
                        .arg(names.size())
                        .arg(types.size());

    // Chunks that start at line starts.
    std::vector<size_t> starts{rowsStart};
    const size_t chunk = plan.chunkFor(size - rowsStart);
    while (starts.back() < size) {
        const size_t target = size - starts.back() > chunk ? starts.back() + chunk : size;
        starts.push_back(target >= size ? size : source.lineStartAfter(target - 1));
    }
    const size_t chunks = starts.size() - 1;
    std::vector<RowsPiece> pieces(std::max<size_t>(chunks, 1));
    std::atomic<size_t> done{0};
    const double rowBytes = static_cast<double>(std::max<size_t>(size - rowsStart, 1));
    int percentTold = -1;
    size_t endedTold = 0;
    // By the chunks that ended, one report each, or by the bytes read while none ends; never
    // back.
    const auto poll = [&](size_t ended) {
        if (!progress)
            return true;
        int percent = ended > endedTold
                          ? static_cast<int>(ended * 100 / std::max<size_t>(chunks, 1))
                          : static_cast<int>(static_cast<double>(done) * 100.0 / rowBytes);
        endedTold = std::max(endedTold, ended);
        percent = std::max(std::min(percent, 100), percentTold);
        percentTold = percent;
        return progress(percent);
    };
    if (!poll(0))
        return Outcome::Stopped;
    std::atomic<bool> stopped{false};
    const bool finished = ChunkWorkers::run(
        chunks, plan.threadCount(),
        [&](size_t index) {
            std::vector<char> bytes;
            const size_t from = starts[index];
            const size_t length = starts[index + 1] - from;
            const char* got = source.bytes(from, length, bytes);
            if (!got) {
                pieces[index].readFailed = true;
                return;
            }
            if (!readRows(got, got + length, types, pieces[index], stopped, done))
                stopped = true;
        },
        [&](size_t ended) {
            if (stopped || poll(ended))
                return !stopped;
            stopped = true;
            return false;
        });
    if (!finished || stopped)
        return Outcome::Stopped;
    for (const RowsPiece& each : pieces)
        if (each.readFailed)
            return Outcome::ReadFailed;
    if (chunks == 0)
        readRows(nullptr, nullptr, types, pieces.front(), stopped, done);

    // Warnings and lengths in the file's order.
    size_t rowsBefore = 0;
    size_t firstEmpty = 0;
    size_t firstLong = 0;
    const bool shortRows =
        std::any_of(pieces.begin(), pieces.end(), [](const RowsPiece& p) { return p.shortRows; });
    if (shortRows) {
        size_t total = 0;
        for (const RowsPiece& each : pieces)
            total += each.rows;
        rowLengths.reserve(total);
    }
    for (RowsPiece& each : pieces) {
        if (firstEmpty == 0 && each.firstEmpty != 0)
            firstEmpty = rowsBefore + each.firstEmpty;
        if (firstLong == 0 && each.firstLong != 0)
            firstLong = rowsBefore + each.firstLong;
        if (shortRows && each.shortRows)
            rowLengths.insert(rowLengths.end(), each.lengths.begin(), each.lengths.end());
        else if (shortRows)
            rowLengths.insert(rowLengths.end(), each.rows,
                              static_cast<std::uint32_t>(types.size()));
        release(each.lengths);
        rowsBefore += each.rows;
    }
    rowCount = rowsBefore;
    columns.reserve(types.size());
    for (size_t j = 0; j < types.size(); ++j)
        columns.push_back(joinColumn(pieces, j, rowCount));
    // data lines start on line 3
    if (firstEmpty != 0)
        messages << QStringLiteral("warning - line %1 is empty").arg(firstEmpty + 2);
    if (firstLong != 0)
        messages << QStringLiteral("warning - line %1 has more fields than column types; "
                                   "the extra fields are left out")
                        .arg(firstLong + 2);
    return Outcome::Read;
}
