#include "Benchmark.h"

#include "data/DataTable.h"
#include "data/RowSearch.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// County-like names, "Doña Ana 17, NM" among "Adams 3, OH" and the like.
std::shared_ptr<const DataTable> labels(int rows)
{
    static const char* const stems[] = {"Adams",    "Baker",      "Clark",   "Douglas", "Franklin",
                                        "Grant",    "Jefferson",  "Lincoln", "Madison", "Montréal",
                                        "Doña Ana", "Washington", "Wayne",   "Union",   "Polk"};
    static const char* const states[] = {"OH", "NM", "TX", "CA", "NY", "WA", "GA", "IA"};
    std::vector<std::vector<DataCell>> cells;
    cells.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        const QString name = QStringLiteral("%1 %2, %3")
                                 .arg(QString::fromUtf8(stems[r % 15]))
                                 .arg(r / 15)
                                 .arg(QLatin1String(states[r % 8]));
        cells.push_back({{0.0f, name, ColumnType::String}});
    }
    auto table = std::make_shared<DataTable>();
    table->setContent({QStringLiteral("name")}, {ColumnType::String}, std::move(cells));
    return table;
}

template <class F> double medianMs(F&& f, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One search as the find field makes it: the names folded once per table, then each Enter a
// walk over them. The ratio is a search over a million names against one over a thousand;
// the folding, done once per table, is printed beside it.
void benchSearch()
{
    double searchSmall = 0;
    double searchLarge = 0;
    for (int rows : {1000, 1000000}) {
        const auto table = labels(rows);
        std::unique_ptr<RowSearch> search;
        const double fold =
            medianMs([&] { search = std::make_unique<RowSearch>(table, 0); }, rows > 1000 ? 1 : 5);
        std::size_t found = 0;
        const double look = medianMs([&] { found = search->find(QStringLiteral("dona a")).size(); },
                                     rows > 1000 ? 9 : 99);
        std::printf("%8d names: folded once in %8.2f ms, a search in %8.3f ms (%zu rows)\n", rows,
                    fold, look, found);
        (rows > 1000 ? searchLarge : searchSmall) = look;
    }
    Benchmark::reportRatio("search_1m", searchLarge / std::max(searchSmall, 1e-6));
}

} // namespace

PLEXIMA_BENCHMARK("search_1m", false, benchSearch);
