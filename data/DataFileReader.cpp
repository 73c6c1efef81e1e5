#include "data/DataFileReader.h"

#include "data/ChunkSource.h"
#include "data/ChunkedDataFile.h"

#include <QFile>
#include <utility>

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

TableReader::Outcome DataFileReader::read(const QString& path, QByteArray& bytes, DataTable& table,
                                          const DataTable::Progress& progress) const
{
    // A file whose size says nothing (as some system files) was handed over whole.
    QFile file(path);
    const bool whole = file.size() == 0;
    if (!whole && !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        table.lastMessage = QStringLiteral("error - can't open file (%1: %2)")
                                .arg(DataTable::shownPath(path), file.errorString());
        return Outcome::Refused;
    }
    const ChunkSource source =
        whole ? ChunkSource::memory(bytes.constData(), static_cast<size_t>(bytes.size()))
              : ChunkSource::file(file.handle(), static_cast<size_t>(file.size()));
    ChunkedDataFile reader;
    const ChunkedDataFile::Outcome outcome = reader.read(source, table.readPlan, progress);
    if (outcome == ChunkedDataFile::Outcome::Stopped)
        return Outcome::Cancelled;
    if (outcome == ChunkedDataFile::Outcome::ReadFailed) {
        table.lastMessage =
            QStringLiteral("error - can't read file (%1: it changed while it was read)")
                .arg(DataTable::shownPath(path));
        return Outcome::Refused;
    }
    if (outcome == ChunkedDataFile::Outcome::NotDataFile) {
        table.lastMessage = ChunkedDataFile::notDataFileLine();
        return Outcome::Refused;
    }
    bytes = QByteArray();
    table.setColumns(std::move(reader.names), std::move(reader.types), std::move(reader.columns),
                     static_cast<int>(reader.rowCount));
    table.setRowLengths(std::move(reader.rowLengths));
    table.lastMessage = reader.messages.join(QLatin1Char('\n'));
    return Outcome::Read;
}
