// libFuzzer target for the CSV reader: whatever the bytes, every column has a type and a cell for
// every row, kept as its type keeps cells.
#include "data/CsvReader.h"

#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Aborting makes libFuzzer report the input as a crash and keep it; unlike assert, this also works
// in builds with NDEBUG.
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
        check(reader.names.empty() && reader.columns.empty(), "a refused file leaves nothing");
        return 0;
    }
    check(reader.types.size() == reader.names.size(), "a type per column");
    check(reader.columns.size() == reader.names.size(), "a column per name");
    const auto rows = static_cast<size_t>(reader.rowCount);
    check(reader.rowLines.empty() || reader.rowLines.size() == rows, "a line per row");
    long long missing = 0;
    for (size_t c = 0; c < reader.columns.size(); ++c) {
        const DataTable::Column& column = reader.columns[c];
        const int type = reader.types[c];
        check(column.type == type && column.types.empty(), "each cell typed as its column");
        if (type == ColumnType::String) {
            check(column.ends.size() == rows && column.values.empty(), "a text per row");
            check(rows == 0 || column.ends.back() == column.text.size(), "texts end the buffer");
        } else {
            check(type == ColumnType::Float || type == ColumnType::Percent ||
                      type == ColumnType::Date,
                  "a known type");
            check(column.values.size() == rows && column.ends.empty(), "a number per row");
            for (const float value : column.values)
                missing += std::isnan(value) ? 1 : 0;
        }
    }
    check(missing == reader.missingValues, "every missing value counted");
    return 0;
}
