#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class TableReader;

// The formats of table files, in the order the open dialog lists them, and the one place that
// chooses a file's reader.
namespace TableReaders {

// Every reader; the first, the semicolon data file, reads whatever no other takes.
const std::vector<const TableReader*>& all();

struct Choice
{
    const TableReader* reader = nullptr;
    // Why no reader takes the file, as one line; empty when one does.
    QString refusal;
};

// The reader for a file, by content and name: a format the bytes are sure of, else the format
// the name gives (".txt" gives none), else one the bytes likely are, else the data file.
Choice choose(const QString& path, const QByteArray& bytes);

// Every reader's name patterns, in order ("*.txt", "*.csv", ...).
QStringList patterns();

// The open dialog's filters for the table formats: all of them together under `allTitle`, then
// one per format ("CSV files (*.csv *.tsv)").
QStringList dialogFilters(const QString& allTitle);

} // namespace TableReaders
