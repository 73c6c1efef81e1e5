#include "planes/planeGroups.h"

#include "data/DataTable.h"
#include "data/NumberText.h"

#include <cmath>

namespace {

QString nameOf(const DataTable& table, int column)
{
    return column >= 0 && static_cast<std::size_t>(column) < table.columnNames.size()
               ? table.columnNames[static_cast<std::size_t>(column)]
               : QString();
}

} // namespace

void planeGroups::setData(std::vector<int> columns, const std::shared_ptr<const DataTable>& table)
{
    planeBase::setData(columns, table);
    groupBy = columns.empty() ? -1 : columns[0];
    value = columns.size() < 2 ? -1 : columns[1];
    const DataTable empty;
    const DataTable& source = table ? *table : empty;
    const int aggregate = value < 0 ? Aggregate::Count : style.aggregate;
    grouped = GroupBins::of(source, groupBy, value, aggregate);
    valueName = nameOf(source, value);
    BinBars layout(grouped.values, false);
    std::vector<Label> labels;
    for (int g = 0; g < grouped.groupCount(); ++g)
        labels.push_back({layout.barLeft(g) + layout.barWidth() * 0.5f,
                          grouped.names[static_cast<std::size_t>(g)]});
    QString heading;
    if (aggregate == Aggregate::Sum)
        heading = QStringLiteral("sum of %1 by %2").arg(valueName, nameOf(source, groupBy));
    else if (aggregate == Aggregate::Mean)
        heading = QStringLiteral("mean of %1 by %2").arg(valueName, nameOf(source, groupBy));
    else
        heading = QStringLiteral("rows by %1").arg(nameOf(source, groupBy));
    setBars(std::move(layout), grouped.counts, grouped.rows, std::move(labels), heading);
}

QString planeGroups::describe(int group) const
{
    if (group < 0 || group >= grouped.groupCount())
        return {};
    const auto g = static_cast<std::size_t>(group);
    const int rows = grouped.counts[g];
    QString text = QStringLiteral("%1\n%2 %3")
                       .arg(grouped.names[g].left(200))
                       .arg(rows)
                       .arg(rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"));
    const int aggregate = value < 0 ? Aggregate::Count : style.aggregate;
    if (aggregate != Aggregate::Count)
        text +=
            QStringLiteral("\n%1 of %2: %3")
                .arg(aggregate == Aggregate::Sum ? QStringLiteral("sum") : QStringLiteral("mean"),
                     valueName,
                     std::isnan(grouped.values[g]) ? QStringLiteral("no value")
                                                   : NumberText::shortest(grouped.values[g]));
    return text;
}
