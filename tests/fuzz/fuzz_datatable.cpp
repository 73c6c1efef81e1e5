// libFuzzer target for the data-file reader: every input is written to a file and loaded, and
// the table must keep its shape whatever the bytes were.
#include "data/DataTable.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The input goes into a folder of its own, made once per run and removed at its end: the reader
// looks for map sets beside a data file and in the folders below it, so nothing else in the
// temporary folder may be read or slow it down.
const QString& inputPath()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/plexima-fuzz-XXXXXX"));
    static const QString path = [] {
        if (!folder.isValid())
            std::abort();
        return folder.filePath(QStringLiteral("input.txt"));
    }();
    return path;
}

void writeInput(const uint8_t* data, size_t size)
{
    const int fd = open(inputPath().toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        std::abort();
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written <= 0)
            std::abort();
        data += written;
        size -= static_cast<size_t>(written);
    }
    close(fd);
}

void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeInput(data, size);
    // one table for the whole run, so every load also replaces a previous one
    static DataTable table;
    // A file is refused with its reason (a zip or OLE container that holds no table, a data
    // file without its line of types, one too large for the memory); every other one loads.
    if (!table.load(inputPath())) {
        check(!table.lastMessage.isEmpty(), "a refusal says why");
        return 0;
    }
    check(table.rowCount == table.getRowCount(), "rowCount counts the rows");
    check(!table.columnNames.empty(), "line 1 gives at least one name");
    for (int type : table.columnTypes)
        check(type >= ColumnType::String && type <= ColumnType::Date, "types are known codes");
    for (int i = 0; i < table.getRowCount(); ++i) {
        const std::vector<DataCell> row = table.getRow(i);
        check(row.size() <= table.columnTypes.size(), "no row longer than the types");
        for (size_t j = 0; j < row.size(); ++j) {
            const DataCell& cell = row[j];
            check(cell.type == table.columnTypes[j], "every cell typed as its column");
            check(cell.type == 1 ? cell.value == 0.0f : cell.text.isEmpty(),
                  "a cell holds only its own member");
        }
        check(table.getCell(i, static_cast<int>(row.size())).type == 0, "no cell past a row");
    }
    check(table.getCell(table.rowCount, 0).type == 0, "no row past the table");
    return 0;
}
