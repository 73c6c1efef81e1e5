#include "data/TableReaders.h"

#include "data/CsvFileReader.h"
#include "data/DataFileReader.h"
#include "data/OdsReader.h"
#include "data/TableReader.h"
#include "data/XlsxReader.h"
#include "data/ZipParts.h"

#include <QFileInfo>

namespace TableReaders {

const std::vector<const TableReader*>& all()
{
    static const DataFileReader dataFile;
    static const CsvFileReader csv;
    static const XlsxReader xlsx;
    static const OdsReader ods;
    static const std::vector<const TableReader*> readers{&dataFile, &csv, &xlsx, &ods};
    return readers;
}

Choice choose(const QString& path, const QByteArray& bytes)
{
    const std::vector<const TableReader*>& readers = all();
    for (const TableReader* reader : readers) {
        if (reader->fits(bytes) == TableReader::Fit::Sure)
            return {reader, {}};
    }
    // A container that no format is sure of is no table, whatever its name says.
    const QString file = QFileInfo(path).fileName();
    if (ZipParts::looksLikeZip(bytes))
        return {nullptr, QStringLiteral("error - not a spreadsheet: %1 is a zip archive that holds "
                                        "neither a workbook (.xlsx) nor an OpenDocument "
                                        "spreadsheet (.ods)")
                             .arg(file)};
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return {nullptr, QStringLiteral("error - not a spreadsheet that can be read: %1 is an "
                                        "older binary document (.xls, .doc); save it as .xlsx or "
                                        ".ods, or export a CSV file")
                             .arg(file)};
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
