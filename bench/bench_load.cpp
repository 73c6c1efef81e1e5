#include "BenchSupport.h"
#include "Benchmark.h"

#include "data/DataTable.h"
#include "data/TableLoader.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>

namespace {

constexpr int rowsInFile = 1000000;
constexpr int columnsInFile = 12;

// `rows` records of 2 text and 10 number columns, numbers in the shapes data files use. With a
// comma as separator, the same table as a CSV file: no types line, the numbers the same.
bool writeFile(const QString& path, int rows = rowsInFile, char separator = ';')
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::string text = "region;short;a;b;c;d;e;f;g;h;x;y\n";
    if (separator == ';')
        text += "string;string;float;float;float;float;float;float;percent;percent;float;float\n";
    else
        std::replace(text.begin(), text.end(), ';', separator);
    std::mt19937 random(12345);
    char buffer[64];
    for (int row = 0; row < rows; ++row) {
        text += "Region number ";
        text += std::to_string(row);
        text += separator;
        text += 'R';
        text += std::to_string(row % 997);
        for (int column = 2; column < columnsInFile; ++column) {
            const unsigned pick = random();
            const double value = (pick % 2000000) / 100.0 - 5000.0;
            switch (column % 4) {
            case 0:
                std::snprintf(buffer, sizeof buffer, "%c%.2f", separator, value);
                break;
            case 1:
                std::snprintf(buffer, sizeof buffer, "%c%d", separator,
                              static_cast<int>(pick % 100000));
                break;
            case 2:
                std::snprintf(buffer, sizeof buffer, "%c%.6g", separator, value / 7.0);
                break;
            default:
                std::snprintf(buffer, sizeof buffer, "%c%.1f", separator, (pick % 1000) / 10.0);
                break;
            }
            text += buffer;
        }
        text += '\n';
        if (text.size() > (8 << 20)) {
            file.write(text.data(), static_cast<qint64>(text.size()));
            text.clear();
        }
    }
    file.write(text.data(), static_cast<qint64>(text.size()));
    return file.error() == QFileDevice::NoError;
}

// The obvious reader: a text stream, a split per line and toFloat, into the same cells.
bool referenceLoad(const QString& path, DataTable& table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    std::vector<QString> names;
    for (const QString& name : in.readLine().split(QLatin1Char(';')))
        names.push_back(name);
    std::vector<int> types;
    for (const QString& word : in.readLine().split(QLatin1Char(';'))) {
        if (word == QLatin1String("string"))
            types.push_back(ColumnType::String);
        else if (word == QLatin1String("float"))
            types.push_back(ColumnType::Float);
        else if (word == QLatin1String("percent"))
            types.push_back(ColumnType::Percent);
    }
    std::vector<std::vector<DataCell>> rows;
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char(';'));
        std::vector<DataCell> row;
        for (int j = 0; j < fields.size() && j < static_cast<int>(types.size()); ++j) {
            DataCell cell;
            cell.type = types[static_cast<size_t>(j)];
            if (cell.type == ColumnType::String)
                cell.text = fields[j];
            else
                cell.value = fields[j].toFloat();
            row.push_back(cell);
        }
        rows.push_back(row);
    }
    table.setContent(std::move(names), std::move(types), std::move(rows));
    return true;
}

// The best of a few loads, each into a fresh table; freeing the table is not timed.
template <typename Load> double bestSeconds(int runs, Load load, int& rowsRead)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto table = std::make_unique<DataTable>();
        const auto start = std::chrono::steady_clock::now();
        load(*table);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
        rowsRead = table->rowCount;
    }
    return best;
}

void benchLoad()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.txt"));
    if (!dir.isValid() || !writeFile(path)) {
        std::printf("cannot write %s\n", qPrintable(path));
        return;
    }
    const double megabytes = static_cast<double>(QFile(path).size()) / 1e6;
    std::printf("file: %d rows x %d columns, %.1f MB\n", rowsInFile, columnsInFile, megabytes);

    {
        // resident memory of one table, taken while nothing else is held; this first load also
        // pays for every page of the heap it grows into, which the later ones reuse
        BenchSupport::trimHeap();
        const long before = BenchSupport::residentKiB();
        DataTable table;
        const auto start = std::chrono::steady_clock::now();
        table.load(path);
        const std::chrono::duration<double> first = std::chrono::steady_clock::now() - start;
        BenchSupport::trimHeap();
        const long after = BenchSupport::residentKiB();
        const double cells = static_cast<double>(rowsInFile) * columnsInFile;
        std::printf("first DataTable::load in the process: %.3f s\n", first.count());
        std::printf("memory: %.1f bytes per cell resident (sizeof(DataCell) %zu)\n",
                    static_cast<double>(after - before) * 1024.0 / cells, sizeof(DataCell));
    }
    int rowsRead = 0;
    const double fast = bestSeconds(
        3, [&](DataTable& table) { table.load(path); }, rowsRead);
    if (rowsRead != rowsInFile)
        std::printf("DataTable::load read %d rows\n", rowsRead);
    const double reference = bestSeconds(
        2, [&](DataTable& table) { referenceLoad(path, table); }, rowsRead);
    if (rowsRead != rowsInFile)
        std::printf("reference reader read %d rows\n", rowsRead);
    std::printf("DataTable::load  %8.3f s  %8.1f MB/s\n", fast, megabytes / fast);
    std::printf("reference reader %8.3f s  %8.1f MB/s\n", reference, megabytes / reference);
    Benchmark::reportRatio("load", reference / fast);
}

// Resident bytes per cell of one table just loaded, and the load's time.
void loadOnce(const QString& path, double& seconds, double& bytesPerCell)
{
    BenchSupport::trimHeap();
    const long before = BenchSupport::residentKiB();
    DataTable table;
    const auto start = std::chrono::steady_clock::now();
    table.load(path);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    BenchSupport::trimHeap();
    const long after = BenchSupport::residentKiB();
    seconds = took.count();
    const double cells = static_cast<double>(table.getRowCount()) *
                         static_cast<double>(table.getColumnTypes().size());
    bytesPerCell = cells > 0.0 ? static_cast<double>(after - before) * 1024.0 / cells : 0.0;
}

// The same table as a CSV file and as a data file: the CSV reader infers the types and reads
// quoted fields, and should cost about what the data file's reader does.
void benchLoadCsv()
{
    constexpr int rows = 300000;
    QTemporaryDir dir;
    const QString native = dir.filePath(QStringLiteral("table.txt"));
    const QString csv = dir.filePath(QStringLiteral("table.csv"));
    if (!dir.isValid() || !writeFile(native, rows, ';') || !writeFile(csv, rows, ',')) {
        std::printf("cannot write the files\n");
        return;
    }
    std::printf("files: %d rows x %d columns, %.1f MB each\n", rows, columnsInFile,
                static_cast<double>(QFile(csv).size()) / 1e6);
    double nativeSeconds = 1e30;
    double csvSeconds = 1e30;
    double nativeBytes = 0.0;
    double csvBytes = 0.0;
    {
        // the CSV file's status lines stay out of the results
        const BenchSupport::QuietOutput quiet;
        for (int run = 0; run < 3; ++run) {
            double seconds = 0.0;
            loadOnce(native, seconds, nativeBytes);
            nativeSeconds = std::min(nativeSeconds, seconds);
            loadOnce(csv, seconds, csvBytes);
            csvSeconds = std::min(csvSeconds, seconds);
        }
    }
    std::printf("data file %8.3f s  %5.1f bytes per cell\n", nativeSeconds, nativeBytes);
    std::printf("CSV file  %8.3f s  %5.1f bytes per cell\n", csvSeconds, csvBytes);

    // A CSV load stopped halfway, as a new load or closing the window stops it: how long the
    // stop waits for the reader.
    double longestStop = 0.0;
    for (int run = 0; run < 3; ++run) {
        TableLoader loader;
        loader.start(csv);
        std::this_thread::sleep_for(std::chrono::duration<double>(csvSeconds / 2.0));
        const auto start = std::chrono::steady_clock::now();
        loader.cancel();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        longestStop = std::max(longestStop, took.count());
    }
    std::printf("CSV load stopped halfway in at most %.1f ms\n", longestStop * 1000.0);
    Benchmark::reportRatio("load_csv_memory", csvBytes / std::max(nativeBytes, 0.1));
    Benchmark::reportRatio("load_csv", csvSeconds / nativeSeconds);
}

} // namespace

PLEXIMA_BENCHMARK("load", false, benchLoad);
PLEXIMA_BENCHMARK("load_csv", false, benchLoadCsv);
