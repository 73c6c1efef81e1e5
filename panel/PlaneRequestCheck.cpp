#include "panel/PlaneRequestCheck.h"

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
        if (f.value < -f.limit || f.value > f.limit)
            return QStringLiteral("cannot add %1 plane: %2 must lie between %3 and %4")
                .arg(PlaneKinds::title(request.kind), QLatin1String(f.name))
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
    const PlaneKindRow* row = PlaneKinds::find(request.kind);
    return row && row->refusal ? row->refusal(request.columns, table) : QString();
}

} // namespace PlaneRequestCheck
