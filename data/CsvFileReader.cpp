#include "data/CsvFileReader.h"

#include "data/CsvReader.h"
#include "data/MapSetJoin.h"

#include <utility>

QString CsvFileReader::title() const
{
    return QStringLiteral("CSV files");
}

QStringList CsvFileReader::patterns() const
{
    return {QStringLiteral("*.csv"), QStringLiteral("*.tsv")};
}

TableReader::Fit CsvFileReader::fits(const QByteArray& bytes) const
{
    return CsvReader::looksLikeCsv(bytes) ? Fit::Likely : Fit::No;
}

TableReader::Outcome CsvFileReader::read(const QString& path, QByteArray& bytes, DataTable& table,
                                         const DataTable::Progress& progress) const
{
    return readCsv(path, bytes, table, progress, 0);
}

TableReader::Outcome CsvFileReader::readCsv(const QString& path, QByteArray& bytes,
                                            DataTable& table, const DataTable::Progress& progress,
                                            char separator)
{
    CsvReader reader;
    reader.fixedSeparator = separator;
    reader.forcedTypes = table.choices.types;
    if (!reader.read(bytes, progress)) {
        if (reader.cancelled)
            return Outcome::Cancelled;
        table.lastMessage = reader.messages.join(QLatin1Char('\n'));
        return Outcome::Refused;
    }
    table.setColumns(std::move(reader.names), std::move(reader.types), std::move(reader.columns),
                     reader.rowCount);
    table.setRowLines(reader.firstRowLine, std::move(reader.rowLines));
    QStringList messages = reader.messages;
    const std::vector<QString>& names = table.columnNames;
    const bool anchored =
        names.size() >= 4 && names[2] == QLatin1String("x") && names[3] == QLatin1String("y");
    separator = reader.separator;
    // The first field of each record as written, for a key column read as numbers.
    const auto keyTexts = [&bytes, separator] { return CsvReader::firstFields(bytes, separator); };
    table.csv = true;
    if (!anchored) {
        const MapSetJoin::Outcome outcome =
            MapSetJoin::join(table, path, table.mapSetChoice, &messages, keyTexts);
        if (outcome.joined)
            messages.prepend(
                QStringLiteral("anchors from the map set in %1").arg(table.mapSetFolder));
        table.joinRefusal = outcome.refusal;
        table.notOnMap = outcome.notOnMap;
        table.withoutRow = outcome.withoutRow;
    } else if (!table.mapSetChoice.isEmpty()) {
        messages << QStringLiteral("warning - the map set %1 is not used: the file has x and y "
                                   "columns of its own")
                        .arg(table.mapSetChoice);
    }
    // the file's bytes are not needed any more
    bytes = QByteArray();
    table.lastMessage = messages.join(QLatin1Char('\n'));
    return Outcome::Read;
}
