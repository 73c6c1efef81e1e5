#include "planes/GroupBins.h"

#include "data/DataTable.h"
#include "planes/PlaneStyle.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

GroupBins GroupBins::of(const DataTable& table, int groupColumn, int valueColumn, int aggregate)
{
    GroupBins result;
    const int rowCount = std::max(table.getRowCount(), 0);
    std::vector<int> groupOf(static_cast<std::size_t>(rowCount), RowItems::none);
    std::vector<int> withValue;
    QHash<QString, int> index;
    const bool summed = aggregate != Aggregate::Count && valueColumn >= 0;
    for (int r = 0; r < rowCount; ++r) {
        if (table.getType(r, groupColumn) != ColumnType::String)
            continue;
        const QString name = table.getCell(r, groupColumn).text;
        auto found = index.find(name);
        if (found == index.end()) {
            if (result.groupCount() > maxGroups)
                break;
            found = index.insert(name, result.groupCount());
            result.names.push_back(name);
            result.counts.push_back(0);
            result.values.push_back(0.0);
            withValue.push_back(0);
        }
        const auto group = static_cast<std::size_t>(found.value());
        groupOf[static_cast<std::size_t>(r)] = found.value();
        ++result.counts[group];
        if (summed) {
            const int type = table.getType(r, valueColumn);
            const float value = table.getValue(r, valueColumn);
            if ((type == ColumnType::Float || type == ColumnType::Percent) && !std::isnan(value)) {
                result.values[group] += value;
                ++withValue[group];
            }
        }
    }
    for (std::size_t g = 0; g < result.names.size(); ++g) {
        if (!summed)
            result.values[g] = result.counts[g];
        else if (aggregate == Aggregate::Mean)
            result.values[g] = withValue[g] > 0 ? result.values[g] / withValue[g]
                                                : std::numeric_limits<double>::quiet_NaN();
    }
    result.rows = RowItems::listed(std::move(groupOf));
    return result;
}
