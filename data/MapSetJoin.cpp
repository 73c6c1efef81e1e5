#include "data/MapSetJoin.h"

#include "data/CsvReader.h"
#include "data/DataTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// The native data files in a folder (or the one file named), in name order.
QStringList dataFiles(const QString& place)
{
    const QFileInfo info(place);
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
    const QByteArray names = file.readLine(64 * 1024);
    const QByteArray types = file.readLine(64 * 1024);
    const QList<QByteArray> fields = names.trimmed().split(';');
    return fields.size() >= 4 && fields[2] == "x" && fields[3] == "y" &&
           types.startsWith("string;string;float;float");
}

bool hasAnchors(const DataTable& table)
{
    const std::vector<QString> names = table.getColumnNames();
    const std::vector<int> types = table.getColumnTypes();
    return names.size() >= 4 && types.size() >= 4 && names[2] == QLatin1String("x") &&
           names[3] == QLatin1String("y") && types[0] == ColumnType::String &&
           types[2] == ColumnType::Float && types[3] == ColumnType::Float;
}

} // namespace

bool MapSetJoin::join(DataTable& table, const QString& tablePath, const QString& mapSet,
                      QStringList* messages)
{
    const std::vector<int> ownTypes = table.getColumnTypes();
    if (ownTypes.empty() || ownTypes[0] != ColumnType::String || table.getRowCount() == 0)
        return false;
    QStringList candidates;
    if (!mapSet.isEmpty())
        candidates << dataFiles(mapSet);
    candidates << dataFiles(QFileInfo(tablePath).absolutePath());

    int needed = 0;
    for (int r = 0; r < table.getRowCount(); ++r)
        needed += table.getCell(r, 0).text.isEmpty() ? 0 : 1;

    DataTable best;
    QString bestPath;
    int bestMatches = 0;
    for (const QString& candidate : std::as_const(candidates)) {
        if (CsvReader::isCsvPath(candidate) ||
            QFileInfo(candidate).absoluteFilePath() == QFileInfo(tablePath).absoluteFilePath())
            continue;
        DataTable mapTable;
        if (!looksLikeMapSetData(candidate) || !mapTable.load(candidate) || !hasAnchors(mapTable))
            continue;
        QHash<QString, int> known;
        for (int r = 0; r < mapTable.getRowCount(); ++r)
            known.insert(mapTable.getCell(r, 0).text, r);
        int matches = 0;
        for (int r = 0; r < table.getRowCount(); ++r)
            matches += known.contains(table.getCell(r, 0).text) ? 1 : 0;
        if (matches > bestMatches) {
            bestMatches = matches;
            best = std::move(mapTable);
            bestPath = candidate;
        }
    }
    if (bestMatches == 0 || 2 * bestMatches < needed)
        return false;

    QHash<QString, int> known;
    for (int r = 0; r < best.getRowCount(); ++r)
        known.insert(best.getCell(r, 0).text, r);
    const std::vector<QString> ownNames = table.getColumnNames();
    const std::vector<QString> mapNames = best.getColumnNames();
    std::vector<QString> names{ownNames[0], mapNames[1], mapNames[2], mapNames[3]};
    std::vector<int> types{ownTypes[0], best.getColumnTypes()[1], ColumnType::Float,
                           ColumnType::Float};
    for (size_t c = 1; c < ownNames.size() && c < ownTypes.size(); ++c) {
        names.push_back(ownNames[c]);
        types.push_back(ownTypes[c]);
    }
    std::vector<std::vector<DataCell>> rows;
    QStringList missing;
    for (int r = 0; r < table.getRowCount(); ++r) {
        const QString name = table.getCell(r, 0).text;
        const auto found = known.constFind(name);
        std::vector<DataCell> row{table.getCell(r, 0)};
        for (int c = 1; c <= 3; ++c) {
            DataCell cell = found != known.constEnd() ? best.getCell(*found, c) : DataCell{};
            cell.type = types[size_t(c)];
            row.push_back(cell);
        }
        if (found == known.constEnd() && !name.isEmpty())
            missing << name;
        for (size_t c = 1; c < ownTypes.size(); ++c)
            row.push_back(table.getCell(r, int(c)));
        rows.push_back(std::move(row));
    }
    table.setContent(std::move(names), std::move(types), std::move(rows));
    table.mapSetFolder = QFileInfo(bestPath).absolutePath();
    if (!missing.isEmpty())
        *messages << QStringLiteral("warning - %1 names not in the map set %2: %3")
                         .arg(missing.size())
                         .arg(QFileInfo(bestPath).fileName(),
                              missing.mid(0, 5).join(QStringLiteral(", ")) +
                                  (missing.size() > 5 ? QStringLiteral(", ...") : QString()));
    return true;
}
