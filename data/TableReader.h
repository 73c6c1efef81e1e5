#pragma once

#include "data/DataTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// One format of table file: what the open dialog calls it, how its files are told apart, and how
// one is read into a table. TableReaders holds the formats and chooses among them.
class TableReader
{
public:
    virtual ~TableReader() = default;

    // How surely a file's bytes are of this format, by their content alone.
    enum class Fit {
        No,
        Likely, // a sniff: the file's name still wins over it
        Sure,   // a signature no other format shares
    };

    enum class Outcome { Read, Refused, Cancelled };

    // What the open dialog calls such files ("CSV files"), and the name patterns it offers them
    // by ("*.csv").
    virtual QString title() const = 0;
    virtual QStringList patterns() const = 0;
    virtual Fit fits(const QByteArray& bytes) const = 0;

    // Reads a file's bytes into `table`, a new table that holds the map-set choice and the
    // folder of the file. Refused with the reason in the table's lastMessage; the lines the user
    // is told of a read (how it was read, warnings) are in lastMessage too. `bytes` may be
    // emptied on the way, once they are not needed.
    virtual Outcome read(const QString& path, QByteArray& bytes, DataTable& table,
                         const DataTable::Progress& progress) const = 0;

    // Whether the file's name ends as one of patterns() does, in any case.
    bool takesName(const QString& path) const;
};
