#include "data/CsvReader.h"

#include "data/ChunkWorkers.h"
#include "data/CsvNumber.h"
#include "data/DateText.h"
#include "data/LineFeeds.h"
#include "data/NumberReader.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <csv.h>
#include <limits>
#include <memory>

namespace {

// Only the space pads a field; a tab may be the separator.
int isPadding(unsigned char c)
{
    return c == CSV_SPACE;
}

// The first records of a text as lists of fields, split with `separator`.
struct Sample
{
    std::vector<std::vector<QString>> records;
    std::vector<QString> current;
    size_t limit = 0;
};

void sampleField(void* field, size_t length, void* data)
{
    auto* sample = static_cast<Sample*>(data);
    sample->current.push_back(
        QString::fromUtf8(static_cast<const char*>(field), static_cast<qsizetype>(length)));
}

void sampleRecord(int, void* data)
{
    auto* sample = static_cast<Sample*>(data);
    if (!sample->current.empty() && sample->records.size() < sample->limit)
        sample->records.push_back(std::move(sample->current));
    sample->current.clear();
}

std::vector<std::vector<QString>> sampleRecords(const QByteArray& head, char separator,
                                                size_t limit)
{
    Sample sample;
    sample.limit = limit;
    csv_parser parser;
    if (csv_init(&parser, CSV_REPALL_NL) != 0)
        return {};
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    csv_set_space_func(&parser, isPadding);
    csv_parse(&parser, head.constData(), static_cast<size_t>(head.size()), sampleField,
              sampleRecord, &sample);
    csv_fini(&parser, sampleField, sampleRecord, &sample);
    csv_free(&parser);
    return std::move(sample.records);
}

struct SeparatorGuess
{
    char separator = ',';
    size_t width = 0;    // fields of the header
    size_t agreeing = 0; // sampled records with as many fields
    size_t sampled = 0;
};

// Of comma, semicolon and tab, the separator that splits the header into the most fields that the
// next records share.
SeparatorGuess guessSeparator(const QByteArray& text)
{
    const QByteArray head = text.left(64 * 1024);
    SeparatorGuess best;
    size_t bestScore = 0;
    for (const char candidate : {',', ';', '\t'}) {
        const auto sample = sampleRecords(head, candidate, 20);
        if (sample.empty() || sample.front().size() < 2)
            continue;
        const size_t width = sample.front().size();
        size_t agreeing = 0;
        for (const auto& record : sample)
            agreeing += record.size() == width ? 1 : 0;
        const size_t score = agreeing * 1000 + width;
        if (score > bestScore) {
            bestScore = score;
            best = {candidate, width, agreeing, sample.size()};
        }
    }
    return best;
}

// The field's number in `family`, with the double it was read as when it has more digits than
// the float keeps.
void keepNumber(DataTable::Column& column, const char* s, size_t length, CsvNumber::Family family)
{
    if (!NumberReader::beyondFloat(s, s + length)) {
        column.keepValue(CsvNumber::value(s, s + length, family));
        return;
    }
    const double read = CsvNumber::exactValue(s, s + length, family);
    column.keepValue(static_cast<float>(read), read);
}

// Line ends inside a quoted field: LF, CRLF or a lone CR.
long long lineBreaksIn(const char* s, size_t length)
{
    bool any = false;
    for (size_t i = 0; i < length && !any; ++i)
        any = s[i] == '\n' || s[i] == '\r';
    if (!any)
        return 0;
    long long breaks = 0;
    for (size_t i = 0; i < length; ++i) {
        if (s[i] == '\n' || (s[i] == '\r' && (i + 1 == length || s[i + 1] != '\n')))
            ++breaks;
    }
    return breaks;
}

// Column names for a note: the first three, quoted, and how many more.
QString columnList(const std::vector<QString>& names, const std::vector<size_t>& columns)
{
    QStringList shown;
    for (size_t i = 0; i < columns.size() && i < 3; ++i)
        shown << QLatin1Char('"') + names[columns[i]] + QLatin1Char('"');
    QString list = shown.join(QStringLiteral(", "));
    if (columns.size() > 3)
        list += QStringLiteral(" and %1 more").arg(columns.size() - 3);
    return list;
}

constexpr std::uint8_t bothFamilies = CsvNumber::Point | CsvNumber::Comma;

// What is known of one column while the file is walked.
struct ColumnState
{
    std::uint8_t families = bothFamilies; // the families every number so far reads in
    std::uint8_t family = 0;              // the one chosen at the end; 0 for text
    bool text = false;                    // a field that reads as no number in those families
    bool storing = true;                  // its cells are kept as the first walk reads them
    bool reread = false;                  // its cells are read in a second walk
    bool ambiguous = false; // a number with a mark, kept as the provisional family reads it
    bool allPercent = true;
    bool anyComma = false;
    bool anyPoint = false;
    long long numbers = 0;
    long long missing = 0;
    // Codes rather than quantities: digits alone with a leading zero ("01001"), or digits
    // alone of one width throughout.
    bool leadingZero = false;
    bool onlyDigits = true;
    size_t digitWidth = 0;     // of the first number; SIZE_MAX once two widths differ
    bool forcedNumber = false; // read as numbers by the user's choice
    // The date forms every cell that is not missing fits, and how many such cells there are;
    // the form chosen at the end, 0 for a column that holds no dates.
    std::uint8_t dateForms = DateText::allForms;
    long long dateCells = 0;
    std::uint8_t dateForm = 0;
    size_t bytes = 0; // of all its fields
    QString example;  // the first number with a comma that reads in both families
};

// A number cell of digits alone: what it says of the column being codes.
void noteDigits(ColumnState& state, const char* s, size_t length)
{
    state.leadingZero = state.leadingZero || (length > 1 && s[0] == '0');
    if (state.digitWidth == 0)
        state.digitWidth = length;
    else if (state.digitWidth != length)
        state.digitWidth = SIZE_MAX;
}

// The shortest width of digits alone that makes a column of one width codes.
constexpr size_t codeWidth = 5;

// Why a column of numbers holds codes, as the type summary says it; empty for quantities.
QString codesReason(const ColumnState& state)
{
    if (state.leadingZero)
        return QStringLiteral("codes with leading zeros");
    if (state.onlyDigits && state.digitWidth >= codeWidth && state.digitWidth != SIZE_MAX)
        return QStringLiteral("codes of %1 digits").arg(state.digitWidth);
    return {};
}

// One walk through the records of the text, the first or the second.
class Walk
{
public:
    // `knownWidth`: the walk goes through a chunk of the text with that many columns, after the
    // header unless `headerFirst`; 0: through the whole text.
    Walk(CsvReader& into, std::vector<ColumnState>& known, bool secondWalk, size_t rowsExpected,
         size_t knownWidth = 0, bool headerFirst = false)
        : reader(into), states(known), second(secondWalk), expectedRows(rowsExpected),
          provisional(into.separator == ';' ? CsvNumber::Comma : CsvNumber::Point)
    {
        if (knownWidth > 0) {
            header = headerFirst;
            width = knownWidth;
            if (!second) {
                states.resize(width);
                reader.columns.resize(width);
                for (DataTable::Column& column : reader.columns)
                    column.values.reserve(expectedRows);
            }
        }
    }
    ~Walk()
    {
        if (opened)
            csv_free(&parser);
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    // False when progress stopped it.
    bool run(const char* data, size_t size, const DataTable::Progress& progress, int fromPercent,
             int toPercent)
    {
        open();
        const bool read = feed(data, size, progress, fromPercent, toPercent);
        close(read);
        return read;
    }
    void open();
    bool feed(const char* data, size_t size, const DataTable::Progress& progress, int fromPercent,
              int toPercent);
    // At the end of the text the record under way ends with it.
    void close(bool atEnd);
    // Whether the bytes fed so far end between records, outside quotes: a chunk after them can
    // be walked on its own.
    bool betweenRecords() const { return parser.pstate == 0; }
    bool headerRead() const { return !header; }

    long long firstLongLine = 0;
    long long firstShortLine = 0;
    long long lineBreaks = 0;

private:
    static void onField(void* field, size_t length, void* data)
    {
        static_cast<Walk*>(data)->field(static_cast<const char*>(field), length);
    }
    static void onRecord(int end, void* data) { static_cast<Walk*>(data)->record(end); }

    void field(const char* s, size_t length);
    void record(int end);
    void scan(size_t column, const char* s, size_t length);
    void fill(size_t column, const char* s, size_t length);
    void keepLine();

    static void appendText(DataTable::Column& column, const char* s, size_t length)
    {
        column.text.append(s, length);
        column.ends.push_back(column.text.size());
    }

    CsvReader& reader;
    std::vector<ColumnState>& states;
    const bool second;
    const size_t expectedRows;
    const CsvNumber::Family provisional;
    bool header = true;
    size_t width = 0;
    size_t fieldIndex = 0;
    size_t rows = 0;
    long long recordLine = 1;
    int lastEnd = 0;
    csv_parser parser{};
    bool opened = false;
};

void Walk::open()
{
    if (second && width == 0)
        width = reader.names.size();
    if (csv_init(&parser, CSV_REPALL_NL) != 0)
        throw std::bad_alloc();
    opened = true;
    csv_set_delim(&parser, static_cast<unsigned char>(reader.separator));
    csv_set_space_func(&parser, isPadding);
}

bool Walk::feed(const char* data, size_t size, const DataTable::Progress& progress, int fromPercent,
                int toPercent)
{
    // Blocks small enough that a stop is heard within a few milliseconds.
    constexpr size_t block = 256 * 1024;
    for (size_t offset = 0; offset < size; offset += block) {
        if (progress) {
            const double done = static_cast<double>(offset) / static_cast<double>(size);
            if (!progress(fromPercent + static_cast<int>(done * (toPercent - fromPercent))))
                return false;
        }
        const size_t length = std::min(block, size - offset);
        if (csv_parse(&parser, data + offset, length, onField, onRecord, this) != length) {
            // the parser could not grow its field buffer
            throw std::bad_alloc();
        }
    }
    return true;
}

void Walk::close(bool atEnd)
{
    if (atEnd)
        csv_fini(&parser, onField, onRecord, this);
    if (!second)
        reader.rowCount = static_cast<int>(rows);
}

void Walk::field(const char* s, size_t length)
{
    if (fieldIndex == 0)
        recordLine = lineBreaks + 1;
    lastEnd = 0;
    if (!second)
        lineBreaks += lineBreaksIn(s, length);
    if (header) {
        if (!second)
            reader.names.push_back(QString::fromUtf8(s, static_cast<qsizetype>(length)));
    } else if (fieldIndex < width) {
        if (second)
            fill(fieldIndex, s, length);
        else
            scan(fieldIndex, s, length);
    }
    ++fieldIndex;
}

void Walk::record(int end)
{
    // A record ends at a CR, at a LF, or at the end of the text; the LF of a CRLF and every
    // blank line come as ends without fields.
    if (end == '\r' || (end == '\n' && lastEnd != '\r'))
        ++lineBreaks;
    lastEnd = end;
    if (fieldIndex == 0)
        return;
    if (header) {
        header = false;
        fieldIndex = 0;
        if (second)
            return;
        width = reader.names.size();
        states.resize(width);
        reader.columns.resize(width);
        for (DataTable::Column& column : reader.columns)
            column.values.reserve(expectedRows);
        return;
    }
    if (!second) {
        if (fieldIndex > width && firstLongLine == 0)
            firstLongLine = recordLine;
        if (fieldIndex < width && firstShortLine == 0)
            firstShortLine = recordLine;
        keepLine();
    }
    // a short record's missing fields are empty
    for (size_t column = fieldIndex; column < width; ++column) {
        if (second)
            fill(column, "", 0);
        else
            scan(column, "", 0);
    }
    fieldIndex = 0;
    ++rows;
    // once a few rows show how long the texts are, their buffers grow once, not by doubling
    if (!second && rows == 4096 && expectedRows > rows) {
        for (DataTable::Column& column : reader.columns)
            column.text.reserve(column.text.size() / rows * expectedRows * 9 / 8);
    }
}

void Walk::keepLine()
{
    const auto line = static_cast<std::uint32_t>(std::min<long long>(recordLine, UINT32_MAX));
    std::vector<std::uint32_t>& lines = reader.rowLines;
    if (rows == 0) {
        reader.firstRowLine = static_cast<int>(line);
        return;
    }
    if (lines.empty() && line == static_cast<std::uint32_t>(reader.firstRowLine) + rows)
        return;
    if (lines.empty()) {
        lines.reserve(expectedRows);
        for (size_t row = 0; row < rows; ++row)
            lines.push_back(static_cast<std::uint32_t>(reader.firstRowLine + row));
    }
    lines.push_back(line);
}

void Walk::scan(size_t column, const char* s, size_t length)
{
    ColumnState& state = states[column];
    DataTable::Column& kept = reader.columns[column];
    state.bytes += length;
    if (state.dateForms != 0 && length > 0) {
        const std::uint8_t fits = DateText::forms(s, s + length);
        if (fits != 0 || !CsvNumber::shape(s, s + length).missing) {
            state.dateForms &= fits;
            ++state.dateCells;
        }
    }
    if (state.text) {
        if (state.storing)
            appendText(kept, s, length);
        return;
    }
    // the most common number: a few digits, the same in every family
    if (length > 0 && length <= 9) {
        std::uint32_t digits = 0;
        size_t i = 0;
        for (; i < length && s[i] >= '0' && s[i] <= '9'; ++i)
            digits = digits * 10 + static_cast<std::uint32_t>(s[i] - '0');
        if (i == length) {
            ++state.numbers;
            state.allPercent = false;
            noteDigits(state, s, length);
            if (state.storing && NumberReader::beyondFloat(s, s + length))
                kept.keepValue(static_cast<float>(digits), static_cast<double>(digits));
            else if (state.storing)
                kept.keepValue(static_cast<float>(digits));
            return;
        }
    }
    const CsvNumber::Shape shape = CsvNumber::shape(s, s + length);
    if (shape.missing) {
        ++state.missing;
        if (state.storing)
            kept.keepValue(std::numeric_limits<float>::quiet_NaN());
        return;
    }
    const std::uint8_t fits = state.families & shape.families;
    if (fits == 0) {
        // Text from here on: kept as read when it is the first row, read again otherwise.
        state.text = true;
        state.storing = rows == 0;
        state.reread = !state.storing;
        kept.dropValues();
        if (state.storing) {
            kept.ends.reserve(expectedRows);
            appendText(kept, s, length);
        }
        return;
    }
    ++state.numbers;
    state.allPercent = state.allPercent && shape.percent;
    if (std::all_of(s, s + length, [](char c) { return c >= '0' && c <= '9'; }))
        noteDigits(state, s, length);
    else
        state.onlyDigits = false;
    state.anyComma = state.anyComma || shape.hasComma;
    state.anyPoint = state.anyPoint || shape.hasPoint;
    if (state.ambiguous && (fits & provisional) == 0 && state.storing) {
        // the numbers kept so far were read in the family the column turned out not to be
        state.storing = false;
        state.reread = true;
        kept.dropValues();
    }
    state.families = fits;
    if (fits == bothFamilies && (shape.hasComma || shape.hasPoint)) {
        state.ambiguous = true;
        if (shape.hasComma && state.example.isEmpty())
            state.example = QString::fromUtf8(s, static_cast<qsizetype>(length)).trimmed().left(32);
    }
    if (state.storing) {
        const auto family =
            (fits & provisional) != 0 ? provisional : static_cast<CsvNumber::Family>(fits);
        keepNumber(kept, s, length, family);
    }
}

void Walk::fill(size_t column, const char* s, size_t length)
{
    const ColumnState& state = states[column];
    if (!state.reread)
        return;
    DataTable::Column& kept = reader.columns[column];
    if (state.dateForm != 0) {
        const double seconds =
            DateText::seconds(s, s + length, static_cast<DateText::Form>(state.dateForm));
        if (std::isnan(seconds))
            ++reader.missingValues;
        kept.keepValue(static_cast<float>(seconds), seconds);
    } else if (state.family == 0) {
        appendText(kept, s, length);
    } else if (state.forcedNumber &&
               (CsvNumber::shape(s, s + length).families & state.family) == 0) {
        kept.keepValue(std::numeric_limits<float>::quiet_NaN());
        ++reader.missingValues;
    } else {
        keepNumber(kept, s, length, static_cast<CsvNumber::Family>(state.family));
    }
}

// One chunk of the text walked on its own, or several when a quoted field ran over the limits
// between them.
struct CsvPiece
{
    size_t begin = 0;
    size_t end = 0;
    CsvReader part; // its cells, rows and lines
    std::vector<ColumnState> states;
    std::unique_ptr<Walk> walk;
    long long lineBreaks = 0;
    long long firstLongLine = 0;
    long long firstShortLine = 0;
    bool kept = true; // false: walked as part of an earlier piece
};

template <typename Vector> void release(Vector& vector)
{
    Vector().swap(vector);
}

// The text after its header cut into chunks at line starts, each walked on its own thread; a
// chunk that began inside a quoted field (the piece before it did not end between records) is
// walked again as the rest of that piece. False when `progress` stopped it.
bool walkChunks(CsvReader& reader, const char* data, size_t size, const ReadPlan& plan,
                const DataTable::Progress& progress, std::vector<CsvPiece>& pieces)
{
    const size_t chunk = plan.chunkFor(size);
    std::vector<size_t> starts{0};
    while (starts.back() < size) {
        const size_t target = starts.back() + chunk;
        if (target >= size) {
            starts.push_back(size);
            break;
        }
        const auto* feed =
            static_cast<const char*>(std::memchr(data + target, '\n', size - target));
        starts.push_back(feed ? static_cast<size_t>(feed - data) + 1 : size);
    }
    const size_t count = starts.size() - 1;
    pieces.clear();
    pieces.resize(count);
    std::atomic<bool> stop{false};
    const DataTable::Progress heard = [&stop](int) { return !stop; };
    const auto rowsIn = [&](size_t k) {
        return countLineFeeds(data + starts[k], data + starts[k + 1]) + 1;
    };
    for (size_t k = 0; k < count; ++k) {
        pieces[k].begin = starts[k];
        pieces[k].end = starts[k + 1];
        pieces[k].part.separator = reader.separator;
    }

    // the header's chunk, and on until the header is read and a chunk ends between records
    CsvPiece& head = pieces.front();
    head.walk = std::make_unique<Walk>(head.part, head.states, false, rowsIn(0));
    head.walk->open();
    if (progress && !progress(0))
        return false;
    head.walk->feed(data, starts[1], {}, 0, 0);
    size_t next = 1;
    while (next < count && !(head.walk->headerRead() && head.walk->betweenRecords())) {
        head.walk->feed(data + starts[next], starts[next + 1] - starts[next], {}, 0, 0);
        head.end = starts[next + 1];
        pieces[next++].kept = false;
    }
    const size_t width = head.part.names.size();

    int told = 0;
    const bool walked = ChunkWorkers::run(
        count - next, plan.threadCount(),
        [&](size_t index) {
            CsvPiece& piece = pieces[next + index];
            piece.walk = std::make_unique<Walk>(piece.part, piece.states, false,
                                                rowsIn(next + index), width);
            piece.walk->open();
            if (!piece.walk->feed(data + piece.begin, piece.end - piece.begin, heard, 0, 0))
                stop = true;
        },
        [&](size_t ended) {
            if (!progress || stop)
                return !stop;
            told = std::max(told, static_cast<int>(ended * 70 / std::max<size_t>(count, 1)));
            if (!progress(told))
                stop = true;
            return !stop;
        });
    if (!walked || stop)
        return false;

    // Each chunk began where the piece before it ended between records, or is walked again as
    // its rest.
    size_t last = 0;
    for (size_t k = next; k < count; ++k) {
        CsvPiece& kept = pieces[last];
        if (kept.walk->betweenRecords()) {
            last = k;
            continue;
        }
        kept.walk->feed(data + pieces[k].begin, pieces[k].end - pieces[k].begin, {}, 0, 0);
        kept.end = pieces[k].end;
        pieces[k].kept = false;
        pieces[k].walk.reset();
        pieces[k].part = CsvReader();
        release(pieces[k].states);
    }
    for (size_t k = 0; k < count; ++k) {
        CsvPiece& piece = pieces[k];
        if (!piece.kept)
            continue;
        piece.walk->close(k == last);
        piece.lineBreaks = piece.walk->lineBreaks;
        piece.firstLongLine = piece.walk->firstLongLine;
        piece.firstShortLine = piece.walk->firstShortLine;
        piece.walk.reset();
    }
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [](const CsvPiece& piece) { return !piece.kept; }),
                 pieces.end());
    reader.names = std::move(pieces.front().part.names);
    return true;
}

// What the whole text says of each column, from what each piece says of its rows in order.
std::vector<ColumnState> joinStates(const std::vector<CsvPiece>& pieces, size_t width)
{
    std::vector<ColumnState> states(width);
    for (size_t c = 0; c < width; ++c) {
        ColumnState& all = states[c];
        // while every number so far reads in both families, a piece's first ambiguous number is
        // the text's
        bool bothSoFar = true;
        for (const CsvPiece& piece : pieces) {
            if (c >= piece.states.size())
                continue;
            const ColumnState& part = piece.states[c];
            all.text = all.text || part.text;
            all.bytes += part.bytes;
            all.families &= part.families;
            if (bothSoFar && part.ambiguous)
                all.ambiguous = true;
            if (bothSoFar && all.example.isEmpty())
                all.example = part.example;
            bothSoFar = bothSoFar && part.families == bothFamilies;
            all.allPercent = all.allPercent && part.allPercent;
            all.anyComma = all.anyComma || part.anyComma;
            all.anyPoint = all.anyPoint || part.anyPoint;
            all.numbers += part.numbers;
            all.missing += part.missing;
            all.leadingZero = all.leadingZero || part.leadingZero;
            all.onlyDigits = all.onlyDigits && part.onlyDigits;
            if (part.digitWidth != 0 && all.digitWidth == 0)
                all.digitWidth = part.digitWidth;
            else if (part.digitWidth != 0 && all.digitWidth != part.digitWidth)
                all.digitWidth = SIZE_MAX;
        }
        all.storing = false;
    }
    return states;
}

// One column from the pieces' cells of it, in order, each piece's share freed once copied.
DataTable::Column joinColumn(std::vector<CsvPiece>& pieces, size_t c, int type, size_t rows)
{
    DataTable::Column out;
    out.type = type;
    if (type == ColumnType::String) {
        out.ends.reserve(rows);
        std::uint64_t base = 0;
        size_t bytes = 0;
        for (CsvPiece& piece : pieces) {
            DataTable::Column& column = piece.part.columns[c];
            for (const std::uint64_t end : column.ends)
                out.ends.push_back(base + end);
            base += column.text.size();
            bytes += column.text.size();
            release(column.ends);
        }
        out.text.reserve(bytes);
        for (CsvPiece& piece : pieces) {
            out.text += piece.part.columns[c].text;
            release(piece.part.columns[c].text);
        }
        return out;
    }
    const bool exact = std::any_of(pieces.begin(), pieces.end(), [c](const CsvPiece& piece) {
        return !piece.part.columns[c].exact.empty();
    });
    out.values.reserve(rows);
    if (exact)
        out.exact.reserve(rows);
    for (CsvPiece& piece : pieces) {
        DataTable::Column& column = piece.part.columns[c];
        out.values.insert(out.values.end(), column.values.begin(), column.values.end());
        if (exact && !column.exact.empty()) {
            out.exact.insert(out.exact.end(), column.exact.begin(), column.exact.end());
        } else if (exact) {
            for (const float value : column.values)
                out.exact.push_back(NumberText::widened(value));
        }
        column.dropValues();
    }
    return out;
}

bool joinPieces(CsvReader& reader, const char* data, const DataTable::Progress& progress,
                std::vector<ColumnState>& states, std::vector<CsvPiece>& pieces,
                long long& firstLongLine, long long& firstShortLine)
{
    const size_t width = reader.names.size();
    const auto provisional = reader.separator == ';' ? CsvNumber::Comma : CsvNumber::Point;
    // A piece's cells of a column stand when they were kept as the column's type reads them;
    // the others are read again, piece by piece.
    std::vector<std::vector<ColumnState>> again(pieces.size());
    std::vector<size_t> rereading;
    for (size_t k = 0; k < pieces.size(); ++k) {
        CsvPiece& piece = pieces[k];
        bool any = false;
        for (size_t c = 0; c < width; ++c) {
            const ColumnState& part = piece.states[c];
            const std::uint8_t family = states[c].family;
            const bool stands = family == 0 ? part.text && part.storing
                                            : part.storing && !part.text &&
                                                  (family == provisional || !part.ambiguous);
            // a column read as numbers by choice counts its missing values as it is read again
            if ((stands && !states[c].forcedNumber) || piece.part.rowCount == 0)
                continue;
            if (!any)
                again[k].resize(width);
            any = true;
            again[k][c].reread = true;
            again[k][c].family = family;
            again[k][c].forcedNumber = states[c].forcedNumber;
            DataTable::Column& column = piece.part.columns[c];
            column.dropValues();
            release(column.ends);
            release(column.text);
        }
        release(piece.states);
        if (any)
            rereading.push_back(k);
    }
    std::atomic<bool> stop{false};
    const DataTable::Progress heard = [&stop](int) { return !stop; };
    int told = 75;
    const bool read = ChunkWorkers::run(
        rereading.size(), reader.plan.threadCount(),
        [&](size_t index) {
            CsvPiece& piece = pieces[rereading[index]];
            Walk second(piece.part, again[rereading[index]], true, 0, width, piece.begin == 0);
            if (!second.run(data + piece.begin, piece.end - piece.begin, heard, 0, 0))
                stop = true;
        },
        [&](size_t ended) {
            if (!progress || stop)
                return !stop;
            told = std::max(
                told, 75 + static_cast<int>(ended * 25 / std::max<size_t>(rereading.size(), 1)));
            if (!progress(told))
                stop = true;
            return !stop;
        });
    if (!read || stop)
        return false;
    for (const size_t k : rereading)
        reader.missingValues += pieces[k].part.missingValues;

    // Lines: each piece counted its own from 1.
    long long offset = 0;
    size_t rowsBefore = 0;
    bool first = true;
    bool following = true;
    for (const CsvPiece& piece : pieces) {
        if (firstLongLine == 0 && piece.firstLongLine != 0)
            firstLongLine = piece.firstLongLine + offset;
        if (firstShortLine == 0 && piece.firstShortLine != 0)
            firstShortLine = piece.firstShortLine + offset;
        if (piece.part.rowCount > 0) {
            if (first)
                reader.firstRowLine = static_cast<int>(piece.part.firstRowLine + offset);
            first = false;
            following = following && piece.part.rowLines.empty() &&
                        piece.part.firstRowLine + offset ==
                            reader.firstRowLine + static_cast<long long>(rowsBefore);
        }
        rowsBefore += static_cast<size_t>(piece.part.rowCount);
        offset += piece.lineBreaks;
    }
    if (!following) {
        reader.rowLines.reserve(rowsBefore);
        offset = 0;
        for (const CsvPiece& piece : pieces) {
            const auto rows = static_cast<size_t>(piece.part.rowCount);
            for (size_t row = 0; row < rows; ++row) {
                const long long line = (piece.part.rowLines.empty() ? piece.part.firstRowLine + row
                                                                    : piece.part.rowLines[row]) +
                                       offset;
                reader.rowLines.push_back(
                    static_cast<std::uint32_t>(std::min<long long>(line, UINT32_MAX)));
            }
            offset += piece.lineBreaks;
        }
    }
    for (CsvPiece& piece : pieces)
        release(piece.part.rowLines);
    for (size_t c = 0; c < width; ++c)
        reader.columns[c] = joinColumn(pieces, c, reader.types[c], rowsBefore);
    return true;
}

} // namespace

bool CsvReader::isCsvPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("tsv"), Qt::CaseInsensitive) == 0;
}

bool CsvReader::looksLikeCsv(const QByteArray& bytes)
{
    QByteArray head = bytes.left(64 * 1024);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    // zero bytes: a picture, UTF-16, no table; nor are bytes that say they are UTF-16 (or 32)
    // by their byte order mark, whatever follows it
    if (head.contains('\0') || head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return false;
    const qsizetype firstEnd = head.indexOf('\n');
    if (firstEnd >= 0) {
        QByteArray line = head.mid(firstEnd + 1);
        line.truncate(line.indexOf('\n') < 0 ? line.size() : line.indexOf('\n'));
        if (line.endsWith('\r'))
            line.chop(1);
        for (const QByteArray& word : line.split(';')) {
            if (word == "string" || word == "float" || word == "percent")
                return false;
        }
    }
    const SeparatorGuess guess = guessSeparator(head);
    return guess.separator != ';' && guess.width >= 2 && guess.agreeing * 2 >= guess.sampled;
}

bool CsvReader::read(const QByteArray& bytes, const DataTable::Progress& progress)
{
    names.clear();
    types.clear();
    columns.clear();
    rowLines.clear();
    messages.clear();
    rowCount = 0;
    firstRowLine = 2;
    missingValues = 0;
    cancelled = false;

    encoding = TextEncoding::detect(bytes);
    const QByteArray text = TextEncoding::toUtf8(bytes, encoding);
    const char* data = text.constData();
    size_t size = static_cast<size_t>(text.size());
    if (text.startsWith("\xEF\xBB\xBF")) {
        data += 3;
        size -= 3;
    }
    separator =
        fixedSeparator != 0
            ? fixedSeparator
            : guessSeparator(QByteArray::fromRawData(data, static_cast<qsizetype>(size))).separator;

    const bool chunked = plan.threadCount() > 1 && size > plan.chunkFor(size);
    const size_t expectedRows = chunked ? 0 : countLineFeeds(data, data + size) + 1;
    std::vector<ColumnState> states;
    std::vector<CsvPiece> pieces;
    long long firstLongLine = 0;
    long long firstShortLine = 0;
    if (!chunked) {
        Walk first(*this, states, false, expectedRows);
        // a second walk, when one is needed, takes the last quarter
        if (!first.run(data, size, progress, 0, 75)) {
            *this = CsvReader();
            cancelled = true;
            return false;
        }
        firstLongLine = first.firstLongLine;
        firstShortLine = first.firstShortLine;
    } else {
        if (!walkChunks(*this, data, size, plan, progress, pieces)) {
            *this = CsvReader();
            cancelled = true;
            return false;
        }
        states = joinStates(pieces, names.size());
        columns.resize(names.size());
        size_t rows = 0;
        for (const CsvPiece& piece : pieces)
            rows += static_cast<size_t>(piece.part.rowCount);
        rowCount = static_cast<int>(rows);
    }
    if (names.empty()) {
        messages << QStringLiteral("error - the file has no header row");
        return false;
    }

    // Each column's type, and the writing its numbers are read in.
    const auto provisional = separator == ';' ? CsvNumber::Comma : CsvNumber::Point;
    std::vector<size_t> decimalCommas;
    std::vector<size_t> thousands;
    QStringList unclear;
    // the columns of numbers taken for codes, by the reason
    std::vector<std::pair<QString, QStringList>> codes;
    bool again = false;
    QStringList chosen;
    for (const auto& [name, type] : forcedTypes) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            chosen << QStringLiteral("no column named \"%1\" to read as chosen").arg(name);
    }
    for (size_t c = 0; c < names.size(); ++c) {
        ColumnState& state = states[c];
        DataTable::Column& column = columns[c];
        std::uint8_t family = 0;
        int forced = 0;
        for (const auto& [name, type] : forcedTypes) {
            if (name == names[c])
                forced = type;
        }
        if (forced != 0)
            chosen << QStringLiteral("%1: %2, as chosen")
                          .arg(names[c], forced == ColumnType::String ? QStringLiteral("text")
                                                                      : QStringLiteral("number"));
        // a column whose every cell is a date of one form, and no number
        const std::uint8_t form = state.dateForms;
        if (forced == 0 && state.text && state.dateCells > 0 && form != 0 &&
            (form & (form - 1)) == 0) {
            state.dateForm = form;
            types.push_back(ColumnType::Date);
            column.type = ColumnType::Date;
            column.dropValues();
            std::vector<std::uint64_t>().swap(column.ends);
            std::string().swap(column.text);
            state.reread = rowCount > 0;
            if (state.reread) {
                again = true;
                column.values.reserve(static_cast<size_t>(rowCount));
            }
            continue;
        }
        const QString codesWhy =
            state.text || state.numbers == 0 || forced != 0 ? QString() : codesReason(state);
        if (forced == ColumnType::String) {
            // text as written, whatever its cells look like
        } else if (forced == ColumnType::Float) {
            // what is no number in the column's writing is a missing value
            family = (state.families & provisional) != 0 ? static_cast<std::uint8_t>(provisional)
                                                         : state.families;
            state.forcedNumber = true;
            state.reread = rowCount > 0;
            column.dropValues();
            column.ends.clear();
            column.text.clear();
        } else if (!codesWhy.isEmpty()) {
            auto same = std::find_if(codes.begin(), codes.end(), [&codesWhy](const auto& each) {
                return each.first == codesWhy;
            });
            if (same == codes.end())
                same = codes.insert(codes.end(), {codesWhy, {}});
            same->second << names[c];
        } else if (!state.text && state.numbers > 0) {
            if (state.families != bothFamilies)
                family = state.families;
            else if (!state.ambiguous)
                family = provisional; // no number with a mark: both families read the same
            else if (!state.anyComma)
                family = CsvNumber::Point; // "1.234": the point is a decimal point
            else if (separator == ';')
                family = CsvNumber::Comma; // "1,234" in a semicolon file: a decimal comma
            else
                unclear << QStringLiteral("\"%1\" read as text: %2 may mean a decimal comma or a "
                                          "thousands separator")
                               .arg(names[c], state.example);
        }
        state.family = family;
        if (family == 0) {
            types.push_back(ColumnType::String);
            // all missing, or a number column that turned out text: its cells are read again
            if (!state.text || !state.storing) {
                state.reread = rowCount > 0;
                column.dropValues();
            }
        } else {
            // (a column of text read as numbers by choice knows its percentages only by name)
            const bool percent =
                (state.allPercent && !state.text) || names[c].trimmed().endsWith(QLatin1Char('%'));
            types.push_back(percent ? ColumnType::Percent : ColumnType::Float);
            // a column read as numbers by choice counts its missing values on the second walk
            if (!state.forcedNumber)
                missingValues += state.missing;
            if (state.ambiguous && family != provisional && state.storing) {
                state.reread = true;
                column.dropValues();
            }
            if (family == CsvNumber::Comma && state.anyComma)
                decimalCommas.push_back(c);
            if ((family == CsvNumber::Comma && state.anyPoint) ||
                (family == CsvNumber::Point && state.anyComma))
                thousands.push_back(c);
        }
        column.type = types.back();
        if (state.reread && !chunked) {
            again = true;
            if (family == 0) {
                column.ends.reserve(static_cast<size_t>(rowCount));
                column.text.reserve(state.bytes);
            } else {
                column.values.reserve(static_cast<size_t>(rowCount));
            }
        }
    }
    if (again) {
        Walk second(*this, states, true, expectedRows);
        if (!second.run(data, size, progress, 75, 100)) {
            *this = CsvReader();
            cancelled = true;
            return false;
        }
    }
    if (chunked &&
        !joinPieces(*this, data, progress, states, pieces, firstLongLine, firstShortLine)) {
        *this = CsvReader();
        cancelled = true;
        return false;
    }
    for (DataTable::Column& column : columns) {
        if (column.values.capacity() > column.values.size() + column.values.size() / 8 + 1024)
            column.values.shrink_to_fit();
        if (column.exact.capacity() > column.exact.size() + column.exact.size() / 8 + 1024)
            column.exact.shrink_to_fit();
        if (column.ends.capacity() > column.ends.size() + column.ends.size() / 8 + 1024)
            column.ends.shrink_to_fit();
        if (column.text.capacity() > column.text.size() + column.text.size() / 8 + 4096)
            column.text.shrink_to_fit();
    }
    if (rowLines.capacity() > rowLines.size() + rowLines.size() / 8 + 1024)
        rowLines.shrink_to_fit();

    QStringList notes;
    if (encoding == TextEncoding::Windows1252)
        notes << QStringLiteral("text read as Windows-1252, not being UTF-8");
    else if (encoding != TextEncoding::Utf8)
        notes << QStringLiteral("text read as %1").arg(TextEncoding::name(encoding));
    if (!decimalCommas.empty())
        notes << QStringLiteral("decimal commas in %1").arg(columnList(names, decimalCommas));
    if (!thousands.empty())
        notes << QStringLiteral("thousands separators in %1").arg(columnList(names, thousands));
    notes << unclear << chosen;
    for (const auto& [why, codeColumns] : codes)
        notes << QStringLiteral("%1: text, %2").arg(codeColumns.join(QStringLiteral(", ")), why);
    if (missingValues > 0)
        notes << (missingValues == 1 ? QStringLiteral("1 missing value")
                                     : QStringLiteral("%1 missing values").arg(missingValues));
    if (!notes.isEmpty())
        messages << notes.join(QStringLiteral("; "));
    if (firstLongLine != 0)
        messages << QStringLiteral("warning - line %1 has more fields than the header; the extra "
                                   "fields are left out")
                        .arg(firstLongLine);
    if (firstShortLine != 0)
        messages << QStringLiteral("warning - line %1 has fewer fields than the header; the "
                                   "missing ones are empty")
                        .arg(firstShortLine);
    return true;
}

std::vector<QString> CsvReader::firstFields(const QByteArray& bytes, char separator)
{
    struct Keys
    {
        std::vector<QString> fields;
        size_t field = 0;
        bool header = true;
    } keys;
    const QByteArray text = TextEncoding::toUtf8(bytes, TextEncoding::detect(bytes));
    const qsizetype start = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    csv_parser parser;
    if (csv_init(&parser, 0) != 0)
        throw std::bad_alloc();
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    csv_set_space_func(&parser, isPadding);
    const auto onField = [](void* field, size_t length, void* data) {
        auto* k = static_cast<Keys*>(data);
        if (k->field++ == 0 && !k->header)
            k->fields.push_back(
                QString::fromUtf8(static_cast<const char*>(field), static_cast<qsizetype>(length)));
    };
    const auto onRecord = [](int, void* data) {
        auto* k = static_cast<Keys*>(data);
        k->header = k->header && k->field == 0;
        k->field = 0;
    };
    csv_parse(&parser, text.constData() + start, static_cast<size_t>(text.size() - start), onField,
              onRecord, &keys);
    csv_fini(&parser, onField, onRecord, &keys);
    csv_free(&parser);
    return std::move(keys.fields);
}

QString CsvReader::typeSummary(const std::vector<int>& columnTypes)
{
    int text = 0;
    int numbers = 0;
    int dates = 0;
    for (const int type : columnTypes)
        (type == ColumnType::String ? text : type == ColumnType::Date ? dates : numbers) += 1;
    QString summary = QStringLiteral("%1 text, %2 %3")
                          .arg(text)
                          .arg(numbers)
                          .arg(numbers == 1 ? QStringLiteral("number") : QStringLiteral("numbers"));
    if (dates > 0)
        summary +=
            dates == 1 ? QStringLiteral(", 1 date") : QStringLiteral(", %1 dates").arg(dates);
    return summary;
}
