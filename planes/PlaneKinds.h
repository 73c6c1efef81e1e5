#pragma once

#include "planes/PlaneStyle.h"
#include "planes/RowItems.h"

#include <QColor>
#include <QString>
#include <vector>

class DataTable;
class planeBase;

// One row per kind of plane: everything the program does differently for a kind outside the
// kind's own class and its tab. Code that needs to know a kind asks its row instead of a switch,
// so a new kind is its class, its row here and its tab.
struct PlaneKindRow
{
    int kind = 0; // PlaneKind
    // Its names: in view files ("map"), on its tab and in refusals ("landscape"), and at the
    // start of its plane list's entries ("map: 1").
    const char* fileName = "";
    const char* title = "";
    const char* listName = "";

    // A new plane of the kind, without data. Makes OpenGL objects: the view's context must be
    // current.
    planeBase* (*create)() = nullptr;

    // The columns every plane of the kind reads, whatever the tab chose (the map's name and
    // anchor); empty when the tab chooses them.
    std::vector<int> fixedColumns;
    // Why a plane of the kind cannot be built from `table` with `columns`, as one line for the
    // user; empty when it can. The planes read their cells of every row without checking, so a
    // request that names a cell some row lacks is refused before it reaches them.
    QString (*refusal)(const std::vector<int>& columns, const DataTable& table) = nullptr;

    // Which of a request's style choices (PlaneStyle) the kind takes: a colour column, whose
    // values fill its items; an order of its items and how many of them it shows.
    bool takesColour = false;
    bool takesOrder = false;
    // A bin count and a log axis (a histogram); what to show of each group (Aggregate).
    bool takesBins = false;
    bool takesAggregate = false;
    // Whether it can shade its points by how many a pixel holds (PlaneStyle::density).
    bool takesDensity = false;

    // Why the plane cannot take `columns` of these types, as the tab would not offer them (a bar
    // chart's title is a column of text); the end of a line that starts with the plane. Empty
    // when they fit, and null for a kind whose columns are fixed.
    QString (*wrongColumnType)(const std::vector<int>& columns, const DataTable& table) = nullptr;

    // Which item of a plane of the kind stands for each row of `table`, the table the plane was
    // made from with `columns`: where a row's links end, which items a pick of rows lights,
    // which rows picking an item picks. Null when item r stands for row r (a region, a bar, a
    // point).
    RowItems (*rowItems)(const planeBase& plane, const std::vector<int>& columns,
                         const DataTable& table) = nullptr;
    // How many items a plane of the kind made from `columns` and `style` has, worked out from the
    // table without making the plane (a view file's "highlighted" must name one of them). Null
    // for one item per row.
    int (*itemCount)(const std::vector<int>& columns, const PlaneStyle& style,
                     const DataTable& table) = nullptr;
    // True when a click on an item picks the rows it stands for at once, as Shift+dragging over
    // them would, rather than highlighting it (a bin or a group stands for many rows).
    bool picksRows = false;
    // Shows a pick of many rows on a plane of the kind beyond lighting its items (`picked`,
    // ascending; empty for none): a bin's or group's picked share. Null for kinds that only light
    // them.
    void (*showPicked)(planeBase& plane, const RowItems& items,
                       const std::vector<int>& picked) = nullptr;
    // How a line to the user speaks of the items: whose they are, and one and many of them.
    const char* itemsOwner = "the data file";
    const char* itemWord = "row";
    const char* itemsWord = "rows";

    // The tool tip over `item` of a plane of the kind, from the table the plane was made from;
    // empty for no item.
    QString (*hoverText)(const planeBase& plane, int item, const DataTable& table) = nullptr;

    // In a view file: the columns a plane is saved with, as its request names them (none for a
    // kind with fixed columns); how many a saved plane must name (-1: one or more); and what
    // the refusal of another number says they must be.
    std::vector<int> (*savedColumns)(const planeBase& plane) = nullptr;
    int savedColumnCount = 0;
    const char* savedColumnsRule = "";
    // A plane's own colours, kept in view files; null for a kind that has none to keep.
    std::vector<QColor> (*colours)(const planeBase& plane) = nullptr;
    void (*setColours)(planeBase& plane, const std::vector<QColor>& colours) = nullptr;
};

namespace PlaneKinds {

// Every kind, in the order of their tabs.
const std::vector<PlaneKindRow>& all();
// The row of `kind`, or null for a number that is no kind.
const PlaneKindRow* find(int kind);
// The row whose view-file name is `name`, or null.
const PlaneKindRow* byFileName(const QString& name);
// The title of `kind` for a line to the user ("landscape"); "the" for no kind, so a line still
// reads "cannot add the plane".
QString title(int kind);

} // namespace PlaneKinds
