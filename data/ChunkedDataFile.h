#pragma once

#include "data/ChunkSource.h"
#include "data/DataTable.h"
#include "data/ReadPlan.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The semicolon-separated data file: line 1 the column names, line 2 their types (string,
// float, percent), then one row per line. Lines 1 and 2 are read first; a file whose line 2
// holds no type word is refused there, unread beyond it. The rows are then read in chunks that
// start at line starts, on the plan's threads, each into cells of its own, and the chunks'
// cells are joined column by column: the same table, warnings and line numbers as one walk
// over the whole file gives.
class ChunkedDataFile
{
public:
    enum class Outcome { Read, NotDataFile, Stopped, ReadFailed };

    // `source` holds the file from its first byte. `progress` hears of each percent on the
    // calling thread and may stop the read.
    Outcome read(const ChunkSource& source, const ReadPlan& plan,
                 const DataTable::Progress& progress = {});

    // The one line a refused file is refused with.
    static QString notDataFileLine();

    std::vector<QString> names;
    std::vector<int> types;
    std::vector<DataTable::Column> columns;
    // Cells per row, filled only when some row is shorter than the table is wide.
    std::vector<std::uint32_t> rowLengths;
    std::size_t rowCount = 0;
    // The warnings, in the order the user is told them.
    QStringList messages;
};
