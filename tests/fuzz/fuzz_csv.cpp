// libFuzzer target for the CSV reader: whatever the bytes, every row has one cell per column and
// every cell the type of its column.
#include "data/CsvReader.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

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
    CsvReader reader;
    const bool read =
        reader.read(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!read) {
        check(reader.names.empty() && reader.rows.empty(), "a refused file leaves nothing");
        return 0;
    }
    check(reader.types.size() == reader.names.size(), "a type per column");
    for (const int type : reader.types)
        check(type == ColumnType::String || type == ColumnType::Float ||
                  type == ColumnType::Percent,
              "a known type");
    for (const auto& row : reader.rows) {
        check(row.size() == reader.names.size(), "a cell per column");
        for (size_t c = 0; c < row.size(); ++c)
            check(row[c].type == reader.types[c], "each cell typed as its column");
    }
    return 0;
}
