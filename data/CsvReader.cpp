#include "data/CsvReader.h"

#include "data/CsvNumber.h"
#include "data/DateText.h"
#include "data/LineFeeds.h"
#include "data/NumberReader.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <csv.h>
#include <limits>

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
    Walk(CsvReader& into, std::vector<ColumnState>& known, bool secondWalk, size_t rowsExpected)
        : reader(into), states(known), second(secondWalk), expectedRows(rowsExpected),
          provisional(into.separator == ';' ? CsvNumber::Comma : CsvNumber::Point)
    {
    }

    // False when progress stopped it.
    bool run(const char* data, size_t size, const DataTable::Progress& progress, int fromPercent,
             int toPercent);

    long long firstLongLine = 0;
    long long firstShortLine = 0;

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
    long long lineBreaks = 0;
    long long recordLine = 1;
    int lastEnd = 0;
};

bool Walk::run(const char* data, size_t size, const DataTable::Progress& progress, int fromPercent,
               int toPercent)
{
    if (second)
        width = reader.names.size();
    csv_parser parser;
    if (csv_init(&parser, CSV_REPALL_NL) != 0)
        throw std::bad_alloc();
    csv_set_delim(&parser, static_cast<unsigned char>(reader.separator));
    csv_set_space_func(&parser, isPadding);
    // Blocks small enough that a stop is heard within a few milliseconds.
    constexpr size_t block = 256 * 1024;
    bool stopped = false;
    for (size_t offset = 0; offset < size; offset += block) {
        if (progress) {
            const double done = static_cast<double>(offset) / static_cast<double>(size);
            if (!progress(fromPercent + static_cast<int>(done * (toPercent - fromPercent)))) {
                stopped = true;
                break;
            }
        }
        const size_t length = std::min(block, size - offset);
        if (csv_parse(&parser, data + offset, length, onField, onRecord, this) != length) {
            // the parser could not grow its field buffer
            csv_free(&parser);
            throw std::bad_alloc();
        }
    }
    if (!stopped)
        csv_fini(&parser, onField, onRecord, this);
    csv_free(&parser);
    if (!second)
        reader.rowCount = static_cast<int>(rows);
    return !stopped;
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

    const size_t expectedRows = countLineFeeds(data, data + size) + 1;
    std::vector<ColumnState> states;
    Walk first(*this, states, false, expectedRows);
    // a second walk, when one is needed, takes the last quarter
    if (!first.run(data, size, progress, 0, 75)) {
        *this = CsvReader();
        cancelled = true;
        return false;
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
        if (state.reread) {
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
    if (first.firstLongLine != 0)
        messages << QStringLiteral("warning - line %1 has more fields than the header; the extra "
                                   "fields are left out")
                        .arg(first.firstLongLine);
    if (first.firstShortLine != 0)
        messages << QStringLiteral("warning - line %1 has fewer fields than the header; the "
                                   "missing ones are empty")
                        .arg(first.firstShortLine);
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
