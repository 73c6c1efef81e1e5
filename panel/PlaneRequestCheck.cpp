#include "panel/PlaneRequestCheck.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "panel/PanelNumbers.h"
#include "view/PlaneRequest.h"

namespace {

// Records start on the third line of the file.
int fileLine(int row)
{
    return static_cast<int>(row) + 3;
}

// "column 3 (\"share\")", counted from 1 as a user counts.
QString describeColumn(const DataTable& table, int column)
{
    QString text = QStringLiteral("column %1").arg(column + 1);
    if (column >= 0 && static_cast<size_t>(column) < table.columnNames.size())
        text += QStringLiteral(" (\"%1\")").arg(table.columnNames[static_cast<size_t>(column)]);
    return text;
}

QString missingColumn(const DataTable& table, int column)
{
    for (int row = 0; row < table.getRowCount(); ++row) {
        if (column < 0 || table.getRowLength(row) <= column)
            return QStringLiteral("line %1 of the data file has no field for %2")
                .arg(fileLine(row))
                .arg(describeColumn(table, column));
    }
    return {};
}

QString kindName(int kind)
{
    switch (kind) {
    case PlaneKind::Map:
        return QStringLiteral("landscape");
    case PlaneKind::Bar:
        return QStringLiteral("bar chart");
    case PlaneKind::Pie:
        return QStringLiteral("pie chart");
    default:
        return QStringLiteral("the");
    }
}

// The fields refuse such numbers as they are typed; text put there otherwise is refused here,
// rather than cut to the int range and the plane sent out of sight.
QString placementRefusal(const PlaneRequest& request)
{
    struct Field
    {
        const char* name;
        int value;
        int limit;
    };
    const Field fields[] = {{"position x", request.posX, PanelNumbers::positionLimit},
                            {"position y", request.posY, PanelNumbers::positionLimit},
                            {"position z", request.posZ, PanelNumbers::positionLimit},
                            {"rotation x", request.rotX, PanelNumbers::rotationLimit},
                            {"rotation y", request.rotY, PanelNumbers::rotationLimit}};
    for (const Field& f : fields) {
        if (f.value < -f.limit || f.value > f.limit)
            return QStringLiteral("cannot add %1 plane: %2 must lie between %3 and %4")
                .arg(kindName(request.kind), QLatin1String(f.name))
                .arg(-f.limit)
                .arg(f.limit);
    }
    return {};
}

} // namespace

namespace PlaneRequestCheck {

QString refusal(const PlaneRequest& request, const DataTable& table)
{
    const QString placement = placementRefusal(request);
    if (!placement.isEmpty())
        return placement;
    switch (request.kind) {
    case PlaneKind::Map:
        for (int row = 0; row < table.getRowCount(); ++row) {
            const int cells = table.getRowLength(row);
            if (cells < 4)
                return QStringLiteral("cannot add landscape plane: line %1 of the data file has "
                                      "%2 of the 4 fields the map needs")
                    .arg(fileLine(row))
                    .arg(cells);
        }
        return {};
    case PlaneKind::Bar: {
        if (request.columns.size() < 2)
            return QStringLiteral(
                "cannot add bar chart plane: it needs a title and a source column");
        const int label = request.columns[0] + 1;
        const QString noLabel = missingColumn(table, label);
        if (!noLabel.isEmpty())
            return QStringLiteral("cannot add bar chart plane: %1, the label column after the "
                                  "title column")
                .arg(noLabel);
        const QString noValue = missingColumn(table, request.columns[1]);
        if (!noValue.isEmpty())
            return QStringLiteral("cannot add bar chart plane: %1, the value column").arg(noValue);
        return {};
    }
    default:
        return {};
    }
}

} // namespace PlaneRequestCheck
