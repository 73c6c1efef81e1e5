#include "planes/planeHistogram.h"

#include "data/DataTable.h"
#include "planes/RoundTicks.h"

void planeHistogram::setData(std::vector<int> columns,
                             const std::shared_ptr<const DataTable>& table)
{
    planeBase::setData(columns, table);
    column = columns.empty() ? -1 : columns.front();
    const DataTable empty;
    const DataTable& source = table ? *table : empty;
    binned = HistogramBins::of(source, column, style.bins);
    percent = column >= 0 && static_cast<std::size_t>(column) < source.columnTypes.size() &&
              source.columnTypes[static_cast<std::size_t>(column)] == ColumnType::Percent;
    std::vector<double> values(binned.counts.begin(), binned.counts.end());
    BinBars layout(std::move(values), style.logAxis);
    // the limits under the bars' edges
    std::vector<Label> labels;
    for (int edge = 0; edge <= binned.binCount(); ++edge) {
        QString text = RoundTicks::label(binned.low(edge), binned.step);
        if (percent)
            text += QLatin1Char('%');
        labels.push_back({BinBars::left + layout.barWidth() * static_cast<float>(edge), text});
    }
    const QString name = column >= 0 && static_cast<std::size_t>(column) < source.columnNames.size()
                             ? source.columnNames[static_cast<std::size_t>(column)]
                             : QString();
    setBars(std::move(layout), binned.counts, binned.rows, std::move(labels),
            QStringLiteral("rows by %1%2")
                .arg(name, style.logAxis ? QStringLiteral(" (log)") : QString()));
}

QString planeHistogram::describe(int bin) const
{
    if (bin < 0 || bin >= binned.binCount())
        return {};
    const int rows = rowCount(bin);
    const bool last = bin + 1 == binned.binCount();
    const QString unit = percent ? QStringLiteral("%") : QString();
    const auto limit = [this, &unit](double value) {
        return RoundTicks::label(value, binned.step / 10.0) + unit;
    };
    return QStringLiteral("%1 %2\nfrom %3 to %4%5")
        .arg(rows)
        .arg(rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"))
        .arg(limit(binned.low(bin)), limit(binned.high(bin)),
             last ? QStringLiteral(", both included") : QStringLiteral(", not included"));
}
