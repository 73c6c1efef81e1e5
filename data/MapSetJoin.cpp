#include "data/MapSetJoin.h"

#include "data/CsvReader.h"
#include "data/DataTable.h"
#include "data/NearestNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>

namespace {

// The native data files in a folder (or the one file named), in name order.
QStringList dataFiles(const QString& place)
{
    const QFileInfo info(place);
    // A file named outright is passed on whatever its ending; the *.txt filter holds only for
    // folders.
    if (info.isFile())
        return {info.absoluteFilePath()};
    if (!info.isDir())
        return {};
    QStringList files;
    const QDir dir(place);
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        files << dir.absoluteFilePath(name);
    return files;
}

// Whether a file starts like a map set's data file: a name, a short name, x and y. Read before the
// file is loaded, so that other text files in the folder are passed over without a word.
bool looksLikeMapSetData(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Each read is capped at 64 KiB, so a huge file without line feeds costs little. A longer
    // first line is cut there, its remainder is read as the type line, and the file is normally
    // turned down.
    const QByteArray names = file.readLine(64 * 1024);
    const QByteArray types = file.readLine(64 * 1024);
    // Trimming takes off the line ending, without which a fourth and last field "y" would not
    // compare equal.
    const QList<QByteArray> fields = names.trimmed().split(';');
    return fields.size() >= 4 && fields[2] == "x" && fields[3] == "y" &&
           types.startsWith("string;string;float;float");
}

// Checks after loading what the peek saw only as raw bytes. join indexes names and types 1 to 3 of
// the chosen table without a test of its own, and relies on the two size checks here. The type of
// column 1 is left open, which is why join copies it instead of assuming text.
bool hasAnchors(const DataTable& table)
{
    const std::vector<QString> names = table.getColumnNames();
    const std::vector<int> types = table.getColumnTypes();
    return names.size() >= 4 && types.size() >= 4 && names[2] == QLatin1String("x") &&
           names[3] == QLatin1String("y") && types[0] == ColumnType::String &&
           types[2] == ColumnType::Float && types[3] == ColumnType::Float;
}

// The map set data files among `files`, other than the table itself.
QStringList mapSetFiles(const QStringList& files, const QString& tablePath)
{
    // The table may have the shape of a map set itself and would then match its own names
    // completely, so it is left out by absolute path.
    const QString self = QFileInfo(tablePath).absoluteFilePath();
    QStringList found;
    for (const QString& file : files) {
        if (CsvReader::isCsvPath(file) || QFileInfo(file).absoluteFilePath() == self)
            continue;
        if (looksLikeMapSetData(file))
            found << file;
    }
    return found;
}

// Names compared without case and surrounding spaces.
QString folded(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

// A map set's regions by name: exact spelling first, then folded.
struct Regions
{
    // Both indexes give row numbers of the map table. When two regions share one spelling, this
    // one keeps the later row, as insert overwrites.
    QHash<QString, int> exact;
    QHash<QString, int> loose;

    // Regions are found by their names and, where the map set has one, by their second key
    // (a column named "key": an ISO code, say), so a table joins by whichever its first column
    // holds.
    explicit Regions(const DataTable& mapTable)
    {
        const std::vector<QString> names = mapTable.getColumnNames();
        const auto key = std::find(names.begin() + std::min<std::ptrdiff_t>(4, names.size()),
                                   names.end(), QStringLiteral("key"));
        const int keyColumn = key == names.end() ? -1 : int(key - names.begin());
        for (int column : {0, keyColumn}) {
            if (column < 0)
                continue;
            for (int r = 0; r < mapTable.getRowCount(); ++r)
                add(mapTable.getCell(r, column).text, r);
        }
    }

    void add(const QString& name, int r)
    {
        if (name.isEmpty())
            return;
        // The first region of a spelling keeps it: names before keys.
        if (!exact.contains(name))
            exact.insert(name, r);
        const QString key = folded(name);
        if (!loose.contains(key))
            loose.insert(key, r);
    }

    // Returns the region's row, or -1. " ohio " misses the exact index, folds to "ohio" and so
    // finds "Ohio".
    int find(const QString& name) const
    {
        if (name.isEmpty())
            return -1;
        const auto hit = exact.constFind(name);
        if (hit != exact.constEnd())
            return *hit;
        const QString key = folded(name);
        // A name of nothing but spaces folds to nothing and must not match a region whose own name
        // is blank.
        if (key.isEmpty())
            return -1;
        return loose.value(key, -1);
    }
};

// Control characters become '?', so a name with a line feed inside cannot split a message that has
// to stay on one line.
QString quoted(const QString& name)
{
    QString text = name;
    for (QChar& c : text)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char('?');
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Each name once, in order of first appearance, empty ones left out.
QStringList distinct(const QStringList& names)
{
    QStringList result;
    // Compared as spelled, not folded: "Ohio" and "ohio" both stay in the list.
    QSet<QString> seen;
    for (const QString& name : names) {
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        result << name;
    }
    return result;
}

// The names the map set lacks, each with the regions it most likely meant, for the user to fix:
// "\"Guatamala\" (did you mean \"Guatemala\"?), \"Atlantis\"". Only the first few are looked up.
QString suggestedNames(const QStringList& notOnMap, const QStringList& withoutRow, int shown = 5)
{
    QStringList parts;
    for (int i = 0; i < notOnMap.size() && i < shown; ++i) {
        QString part = quoted(notOnMap[i]);
        QStringList near;
        for (const QString& region : NearestNames::nearest(notOnMap[i], withoutRow))
            near << quoted(region);
        if (!near.isEmpty())
            part += QStringLiteral(" (did you mean %1?)").arg(near.join(QStringLiteral(", ")));
        parts << part;
    }
    QString text = parts.join(QStringLiteral(", "));
    if (notOnMap.size() > shown)
        text += QStringLiteral(", \u2026 (%1 in all)").arg(notOnMap.size());
    return text;
}

} // namespace

namespace MapSetJoin {

QString nameList(const QStringList& names, int shown)
{
    QStringList parts;
    for (int i = 0; i < names.size() && i < shown; ++i)
        parts << quoted(names[i]);
    QString text = parts.join(QStringLiteral(", "));
    // With `shown` at 5, five names are listed in full without a count; a sixth is left out and
    // brings the tail "(6 in all)".
    if (names.size() > shown)
        text += QStringLiteral(", \u2026 (%1 in all)").arg(names.size());
    return text;
}

QStringList mapSetsNear(const QString& tablePath)
{
    const QDir folder = QFileInfo(tablePath).absoluteDir();
    QStringList found = mapSetFiles(dataFiles(folder.absolutePath()), tablePath);
    // Goes one level down only. The files of the table's own folder come first, then those of each
    // subfolder in name order.
    for (const QString& below : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        found << mapSetFiles(dataFiles(folder.absoluteFilePath(below)), tablePath);
    return found;
}

QString unmatchedReport(const QStringList& notOnMap, const QStringList& withoutRow)
{
    const auto part = [](const QString& title, const QStringList& names) {
        QString text = QStringLiteral("%1 (%2)\n").arg(title).arg(names.size());
        for (const QString& name : names)
            text += name + QLatin1Char('\n');
        return text;
    };
    return part(QStringLiteral("rows not on the map"), notOnMap) + QLatin1Char('\n') +
           part(QStringLiteral("regions with no row"), withoutRow);
}

QString problemWith(const QString& place)
{
    const QFileInfo info(place);
    if (!info.exists())
        return QStringLiteral("%1 does not exist").arg(place);
    // The empty table path means that no table is being left out here, unlike in join. Only the
    // first two lines are tested, so a place that passes may still fail to load.
    if (mapSetFiles(dataFiles(place), QString()).isEmpty())
        return QStringLiteral("%1 is no map set: it holds no data file whose columns begin with "
                              "a name, short, x and y (plexima-mapset makes map sets)")
            .arg(place);
    return {};
}

Outcome join(DataTable& table, const QString& tablePath, const QString& mapSet,
             QStringList* messages, const KeyTexts& keyTexts)
{
    Outcome outcome;
    const auto refuse = [&](const QString& reason) {
        outcome.refusal = reason;
        if (messages)
            *messages << QStringLiteral("warning - ") + reason;
        return outcome;
    };

    const bool named = !mapSet.isEmpty();
    if (named) {
        const QString problem = problemWith(mapSet);
        if (!problem.isEmpty())
            return refuse(QStringLiteral("not joined to a map set: ") + problem);
    }
    const QStringList candidates = mapSetFiles(
        named ? dataFiles(mapSet) : dataFiles(QFileInfo(tablePath).absolutePath()), tablePath);
    // Nothing to join to, and nobody asked for it.
    if (candidates.isEmpty())
        return outcome;

    const std::vector<int> ownTypes = table.getColumnTypes();
    const int rowCount = table.getRowCount();
    if (ownTypes.empty() || rowCount == 0)
        return outcome;

    // The key of each row, as written.
    QStringList keys;
    keys.reserve(rowCount);
    if (ownTypes[0] == ColumnType::String || !keyTexts) {
        for (int r = 0; r < rowCount; ++r)
            keys << table.getCell(r, 0).text;
    } else {
        const std::vector<QString> texts = keyTexts();
        for (int r = 0; r < rowCount; ++r)
            keys << (static_cast<size_t>(r) < texts.size() ? texts[static_cast<size_t>(r)]
                                                           : QString());
    }
    int needed = 0;
    for (const QString& key : std::as_const(keys))
        needed += key.isEmpty() ? 0 : 1;

    DataTable best;
    QString bestPath;
    int bestMatches = -1;
    for (const QString& candidate : candidates) {
        DataTable mapTable;
        if (!mapTable.load(candidate) || !hasAnchors(mapTable))
            continue;
        const Regions regions(mapTable);
        int matches = 0;
        for (const QString& key : std::as_const(keys))
            matches += regions.find(key) >= 0 ? 1 : 0;
        if (matches > bestMatches) {
            bestMatches = matches;
            best = std::move(mapTable);
            bestPath = candidate;
        }
    }
    if (bestPath.isEmpty())
        return named ? refuse(QStringLiteral("not joined to a map set: ") + problemWith(mapSet))
                     : outcome;

    const Regions regions(best);
    std::vector<int> found(static_cast<size_t>(rowCount), -1);
    std::vector<bool> regionUsed(static_cast<size_t>(best.getRowCount()), false);
    QStringList notOnMap;
    for (int r = 0; r < rowCount; ++r) {
        const int region = regions.find(keys[r]);
        found[static_cast<size_t>(r)] = region;
        if (region >= 0)
            regionUsed[static_cast<size_t>(region)] = true;
        else
            notOnMap << keys[r];
    }
    QStringList withoutRow;
    for (int r = 0; r < best.getRowCount(); ++r)
        if (!regionUsed[static_cast<size_t>(r)])
            withoutRow << best.getCell(r, 0).text;
    outcome.dataFile = bestPath;
    outcome.notOnMap = distinct(notOnMap);
    outcome.withoutRow = distinct(withoutRow);
    outcome.matched = bestMatches;

    // A data file of that shape beside the file, without the map's pictures, is taken when it
    // fits, but is no map set to speak of when it does not.
    const bool pictures = named || QFileInfo::exists(QFileInfo(bestPath).absolutePath() +
                                                     QStringLiteral("/map/usa.tga"));
    const auto refuseIfMapSet = [&](const QString& reason) {
        return pictures ? refuse(reason) : outcome;
    };
    const QString where = QDir::toNativeSeparators(bestPath);
    const QString sides = QStringLiteral("names in the file: %1; in the map set: %2")
                              .arg(nameList(distinct(keys)), nameList(outcome.withoutRow));
    if (bestMatches == 0)
        return refuseIfMapSet(
            QStringLiteral("not joined to the map set %1: no name matches (%2 rows, "
                           "%3 regions); %4")
                .arg(where)
                .arg(rowCount)
                .arg(best.getRowCount())
                .arg(sides));
    // A map set that merely lies beside the file must know most of its names to be taken.
    if (!named && 2 * bestMatches < needed)
        return refuseIfMapSet(
            QStringLiteral("not joined to the map set %1: only %2 of %3 names match; %4")
                .arg(where)
                .arg(bestMatches)
                .arg(needed)
                .arg(QStringLiteral("names in the file not on the map: %1; regions "
                                    "without a row: %2")
                         .arg(nameList(outcome.notOnMap), nameList(outcome.withoutRow))));

    const std::vector<QString> ownNames = table.getColumnNames();
    const std::vector<QString> mapNames = best.getColumnNames();
    std::vector<QString> names{ownNames.empty() ? QString() : ownNames[0], mapNames[1], mapNames[2],
                               mapNames[3]};
    std::vector<int> types{ColumnType::String, best.getColumnTypes()[1], ColumnType::Float,
                           ColumnType::Float};
    for (size_t c = 1; c < ownNames.size() && c < ownTypes.size(); ++c) {
        names.push_back(ownNames[c]);
        types.push_back(ownTypes[c]);
    }
    constexpr float nowhere = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::vector<DataCell>> rows;
    rows.reserve(static_cast<size_t>(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        const int region = found[static_cast<size_t>(r)];
        std::vector<DataCell> row;
        row.reserve(types.size());
        // A matched row is named as the map set spells it: that name finds its picture.
        row.push_back(
            {0.0f, region >= 0 ? best.getCell(region, 0).text : keys[r], ColumnType::String});
        if (region >= 0) {
            for (int c = 1; c <= 3; ++c) {
                DataCell cell = best.getCell(region, c);
                cell.type = types[size_t(c)];
                row.push_back(cell);
            }
        } else {
            // Not on the map: no short name and no place, so no dot and no link end.
            row.push_back({0.0f, QString(), types[1]});
            row.push_back({nowhere, QString(), ColumnType::Float});
            row.push_back({nowhere, QString(), ColumnType::Float});
        }
        for (size_t c = 1; c < ownTypes.size(); ++c)
            row.push_back(table.getCell(r, int(c)));
        rows.push_back(std::move(row));
    }
    table.setContent(std::move(names), std::move(types), std::move(rows));
    table.mapSetFolder = QFileInfo(bestPath).absolutePath();
    table.joined = true;
    outcome.joined = true;
    if (!outcome.notOnMap.isEmpty() && messages)
        *messages << QStringLiteral("warning - %1 not in the map set %2: %3")
                         .arg(outcome.notOnMap.size() == 1
                                  ? QStringLiteral("1 name")
                                  : QStringLiteral("%1 names").arg(outcome.notOnMap.size()),
                              QFileInfo(bestPath).fileName(),
                              suggestedNames(outcome.notOnMap, outcome.withoutRow));
    return outcome;
}

} // namespace MapSetJoin
