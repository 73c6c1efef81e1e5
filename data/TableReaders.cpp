#include "data/TableReaders.h"

#include "data/CsvFileReader.h"
#include "data/DataFileReader.h"
#include "data/TableReader.h"

namespace TableReaders {

const std::vector<const TableReader*>& all()
{
    static const DataFileReader dataFile;
    static const CsvFileReader csv;
    static const std::vector<const TableReader*> readers{&dataFile, &csv};
    return readers;
}

Choice choose(const QString& path, const QByteArray& bytes)
{
    const std::vector<const TableReader*>& readers = all();
    for (const TableReader* reader : readers) {
        if (reader->fits(bytes) == TableReader::Fit::Sure)
            return {reader, {}};
    }
    // The data file's ".txt" says little: CSV exports are named so as often. It is what is left
    // when no other format takes the file.
    const TableReader* dataFile = readers.front();
    for (const TableReader* reader : readers) {
        if (reader != dataFile && reader->takesName(path))
            return {reader, {}};
    }
    for (const TableReader* reader : readers) {
        if (reader->fits(bytes) == TableReader::Fit::Likely)
            return {reader, {}};
    }
    return {dataFile, {}};
}

QStringList patterns()
{
    QStringList all;
    for (const TableReader* reader : TableReaders::all())
        all << reader->patterns();
    return all;
}

QStringList dialogFilters(const QString& allTitle)
{
    QStringList filters;
    filters << QStringLiteral("%1 (%2)").arg(allTitle, patterns().join(QLatin1Char(' ')));
    for (const TableReader* reader : all())
        filters << QStringLiteral("%1 (%2)").arg(reader->title(),
                                                 reader->patterns().join(QLatin1Char(' ')));
    return filters;
}

} // namespace TableReaders
