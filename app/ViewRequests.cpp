#include "app/ViewRequests.h"

#include "data/DataTable.h"
#include "panel/PlaneRequestCheck.h"
#include "planes/PlaneKinds.h"
#include "view/PlaneRequest.h"
#include "viewfile/ViewFile.h"

#include <algorithm>

ViewColumn ViewRequests::columnAt(const std::vector<QString>& names, int index)
{
    // The sign is tested before the cast, since a negative index cast to size_t would become a
    // huge number. The index is returned unchanged even when out of range.
    const QString name = index >= 0 && static_cast<size_t>(index) < names.size()
                             ? names[static_cast<size_t>(index)]
                             : QString();
    return {index, name};
}

int ViewRequests::findColumn(const std::vector<QString>& names, const ViewColumn& column)
{
    // The recorded position is tried first, which also settles duplicate names: with names a, b,
    // b, the column {2, "b"} gives 2.
    if (column.index >= 0 && static_cast<size_t>(column.index) < names.size() &&
        names[static_cast<size_t>(column.index)] == column.name)
        return column.index;
    // Once the position no longer fits, the name has to be unique. With names a, b, b, {0, "b"}
    // gives -1 rather than a guess, while {5, "a"} gives 0.
    if (std::count(names.begin(), names.end(), column.name) != 1)
        return -1;
    return static_cast<int>(std::find(names.begin(), names.end(), column.name) - names.begin());
}

bool ViewRequests::build(const ViewFile& view, const DataTable& table,
                         std::vector<PlaneRequest>& requests, QString& error)
{
    const std::vector<QString> names = table.getColumnNames();
    for (size_t i = 0; i < view.planes.size(); ++i) {
        const ViewPlane& plane = view.planes[i];
        const int number = static_cast<int>(i) + 1;
        const PlaneKindRow* kind = PlaneKinds::find(plane.kind);
        if (!kind) {
            error = QStringLiteral("plane %1 is of no kind").arg(number);
            return false;
        }
        PlaneRequest request;
        request.kind = plane.kind;
        if (!kind->fixedColumns.empty()) {
            request.columns = kind->fixedColumns;
        } else {
            for (const ViewColumn& c : plane.columns) {
                const int found = findColumn(names, c);
                if (found < 0) {
                    error = QStringLiteral("plane %1 uses the column \"%2\", which the data file "
                                           "no longer has")
                                .arg(number)
                                .arg(c.name);
                    return false;
                }
                request.columns.push_back(found);
            }
            const QString wrongType =
                kind->wrongColumnType ? kind->wrongColumnType(request.columns, table) : QString();
            if (!wrongType.isEmpty()) {
                error = QStringLiteral("plane %1 (%2) %3")
                            .arg(number)
                            .arg(PlaneKinds::title(plane.kind), wrongType);
                return false;
            }
        }
        request.posX = static_cast<int>(plane.pose.x);
        request.posY = static_cast<int>(plane.pose.y);
        request.posZ = static_cast<int>(plane.pose.z);
        request.rotX = static_cast<int>(plane.pose.rotX);
        request.rotY = static_cast<int>(plane.pose.rotY);
        if (plane.colour.index >= 0) {
            request.style.colourColumn = findColumn(names, plane.colour);
            if (request.style.colourColumn < 0) {
                error = QStringLiteral("plane %1 is coloured by the column \"%2\", which the data "
                                       "file no longer has")
                            .arg(number)
                            .arg(plane.colour.name);
                return false;
            }
        }
        request.style.sort = plane.sort;
        request.style.showCount = plane.showCount;
        request.style.showBottom = plane.showBottom;
        request.style.bins = plane.bins;
        request.style.logAxis = plane.logAxis;
        request.style.aggregate = plane.aggregate;
        request.style.classing = plane.classing;
        request.style.classes = plane.classes;
        request.style.dots = plane.dots;
        if (plane.label.index >= 0) {
            request.style.labelColumn = findColumn(names, plane.label);
            if (request.style.labelColumn < 0) {
                error = QStringLiteral("plane %1 is labelled by the column \"%2\", which the data "
                                       "file no longer has")
                            .arg(number)
                            .arg(plane.label.name);
                return false;
            }
        }
        request.style.density = plane.density;
        const QString refusal = PlaneRequestCheck::refusal(request, table);
        if (!refusal.isEmpty()) {
            error = QStringLiteral("plane %1: %2").arg(number).arg(refusal);
            return false;
        }
        const int items = kind->itemCount ? kind->itemCount(request.columns, request.style, table)
                                          : table.getRowCount();
        if (plane.highlighted >= items) {
            const QString owner = QLatin1String(kind->itemsOwner);
            const QString one = QLatin1String(kind->itemWord);
            const QString many = QLatin1String(kind->itemsWord);
            if (items == 0)
                error = QStringLiteral("plane %1 (%2): \"highlighted\" is %3, but %4 has no %5; "
                                       "leave \"highlighted\" out")
                            .arg(number)
                            .arg(PlaneKinds::title(plane.kind))
                            .arg(plane.highlighted)
                            .arg(owner, many);
            else
                error = QStringLiteral("plane %1 (%2): \"highlighted\" is %3, but %4 has %5 %6; "
                                       "give a %7 from 0 to %8, or leave \"highlighted\" out")
                            .arg(number)
                            .arg(PlaneKinds::title(plane.kind))
                            .arg(plane.highlighted)
                            .arg(owner)
                            .arg(items)
                            .arg(items == 1 ? one : many, one)
                            .arg(items - 1);
            return false;
        }
        requests.push_back(request);
    }
    return true;
}
