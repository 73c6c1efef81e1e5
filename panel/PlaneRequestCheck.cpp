#include "panel/PlaneRequestCheck.h"
#include "common/SceneTypes.h"

#include "data/DataTable.h"
#include "panel/PanelNumbers.h"
#include "planes/PlaneKinds.h"
#include "view/PlaneRequest.h"

namespace {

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
        // Both ends are allowed: position 999 passes and 1000 is refused, rotation -360 passes and
        // -361 is refused.
        if (f.value < -f.limit || f.value > f.limit)
            return QStringLiteral("cannot add %1 plane: %2 must lie between %3 and %4")
                .arg(PlaneKinds::title(request.kind), QLatin1String(f.name))
                .arg(-f.limit)
                .arg(f.limit);
    }
    return {};
}

// A style the kind does not take, or a colour column without numbers.
QString styleRefusal(const PlaneRequest& request, const DataTable& table, const PlaneKindRow& kind)
{
    const PlaneStyle& style = request.style;
    const QString start = QStringLiteral("cannot add %1 plane: ").arg(QLatin1String(kind.title));
    if (style.colourColumn >= 0) {
        if (!kind.takesColour)
            return start + QStringLiteral("it takes no colour column");
        const std::vector<int>& types = table.columnTypes;
        const auto c = static_cast<size_t>(style.colourColumn);
        const int type = c < types.size() ? types[c] : 0;
        if (type != ColumnType::Float && type != ColumnType::Percent)
            return start + QStringLiteral("its colour column %1 is no column of numbers")
                               .arg(c < table.columnNames.size()
                                        ? QStringLiteral("\"%1\"").arg(table.columnNames[c])
                                        : QString::number(style.colourColumn + 1));
    }
    if (style.density != PointDensity::Auto) {
        if (!kind.takesDensity)
            return start + QStringLiteral("it takes no shading by density");
        if (style.density != PointDensity::Shaded && style.density != PointDensity::Points)
            return start + QStringLiteral("its density is none of auto, on and off");
    }
    if (style.sort != BarSort::AsInFile || style.showCount != 0 || style.showBottom) {
        if (!kind.takesOrder)
            return start + QStringLiteral("it takes no order and no count of items shown");
        if (style.sort != BarSort::Ascending && style.sort != BarSort::Descending &&
            style.sort != BarSort::AsInFile)
            return start + QStringLiteral("its order is none of as in the file, ascending and "
                                          "descending");
        if (style.showCount < 0)
            return start + QStringLiteral("the count of bars shown must be 1 or more");
    }
    if (style.classing < ColourClassing::Continuous ||
        style.classing > ColourClassing::NaturalBreaks)
        return start + QStringLiteral("its scale is none of continuous, quantiles, equal intervals "
                                      "and natural breaks");
    if (style.classing != ColourClassing::Continuous &&
        (style.classes < ColourClassing::fewestClasses ||
         style.classes > ColourClassing::mostClasses))
        return start + QStringLiteral("its scale takes %1 to %2 classes")
                           .arg(ColourClassing::fewestClasses)
                           .arg(ColourClassing::mostClasses);
    if (style.dots < MapDots::Auto || style.dots > MapDots::None)
        return start + QStringLiteral("its dots are none of auto, all and none");
    if (style.labelColumn >= 0) {
        const auto c = static_cast<size_t>(style.labelColumn);
        if (request.kind != PlaneKind::Bar && request.kind != PlaneKind::Scatter)
            return start + QStringLiteral("it takes no label column");
        if (c >= table.columnTypes.size() || table.columnTypes[c] != ColumnType::String)
            return start + QStringLiteral("its label column %1 is no column of text")
                               .arg(c < table.columnNames.size()
                                        ? QStringLiteral("\"%1\"").arg(table.columnNames[c])
                                        : QString::number(style.labelColumn + 1));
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
    // A kind without a row has its placement checked and nothing more.
    const PlaneKindRow* row = PlaneKinds::find(request.kind);
    if (!row)
        return {};
    const QString style = styleRefusal(request, table, *row);
    if (!style.isEmpty())
        return style;
    // The kind's own check is optional; without one the request passes here.
    return row->refusal ? row->refusal(request.columns, table) : QString();
}

} // namespace PlaneRequestCheck
