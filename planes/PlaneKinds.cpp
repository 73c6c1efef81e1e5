#include "planes/PlaneKinds.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "planes/HoverText.h"
#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "planes/planePie.h"
#include "planes/planeScatter.h"

#include <iterator>

namespace {

// Gives every plane class a factory of the same function type, so that a row can store its
// address. The caller owns the new plane.
template <class Plane> planeBase* create()
{
    return new Plane;
}

// "column 3 (\"share\")", counted from 1 as a user counts.
QString describeColumn(const DataTable& table, int column)
{
    // The number is always given, while the name is added only if the table has one for this
    // column: index 2 reads as column 3.
    QString text = QStringLiteral("column %1").arg(column + 1);
    if (column >= 0 && static_cast<size_t>(column) < table.columnNames.size())
        text += QStringLiteral(" (\"%1\")").arg(table.columnNames[static_cast<size_t>(column)]);
    return text;
}

// Reports the first row too short to hold the column, or an empty string if every row reaches it.
// Column 4 needs a row length of at least 5. A negative column is missing from the first row on,
// but a table without rows lacks nothing.
QString missingColumn(const DataTable& table, int column)
{
    for (int row = 0; row < table.getRowCount(); ++row) {
        if (column < 0 || table.getRowLength(row) <= column)
            return QStringLiteral("line %1 of the data file has no field for %2")
                .arg(table.fileLine(row))
                .arg(describeColumn(table, column));
    }
    return {};
}

// An index outside the table's names gives an empty string, so messages can be built without
// checking the column first.
QString columnName(const DataTable& table, int column)
{
    const std::vector<QString> names = table.getColumnNames();
    return column >= 0 && static_cast<size_t>(column) < names.size()
               ? names[static_cast<size_t>(column)]
               : QString();
}

bool numeric(int type)
{
    return type == ColumnType::Float || type == ColumnType::Percent;
}

// The types are looked up with a bounds check, since a requested column may lie outside the table;
// such a column gets 0.
int columnType(const DataTable& table, int column)
{
    const std::vector<int>& types = table.columnTypes;
    return column >= 0 && static_cast<size_t>(column) < types.size()
               ? types[static_cast<size_t>(column)]
               : 0;
}

// The map: a region per row, named by column 0 and anchored by columns 2 and 3.

// Whether a CSV table says where its rows lie: a join to a map set, or x and y columns of its
// own where the map plane reads them.
bool hasPlaces(const DataTable& table)
{
    if (table.joined)
        return true;
    // The fixed positions 2 and 3 match the map row's fixedColumns, so x and y columns elsewhere
    // in the file do not count. The names must match exactly, in lower case.
    const std::vector<QString>& names = table.columnNames;
    const std::vector<int>& types = table.columnTypes;
    const auto numeric = [&types](size_t c) {
        return c < types.size() &&
               (types[c] == ColumnType::Float || types[c] == ColumnType::Percent);
    };
    return names.size() >= 4 && names[2] == QLatin1String("x") && names[3] == QLatin1String("y") &&
           numeric(2) && numeric(3);
}

QString mapRefusal(const std::vector<int>&, const DataTable& table)
{
    // Only CSV tables are asked for places; a native data file goes straight to the field count
    // below.
    if (table.csv && !hasPlaces(table)) {
        QString line = QStringLiteral(
            "cannot add landscape plane: the rows have no places on a map. Give the file x "
            "and y columns (its 3rd and 4th), or join it to a map set whose regions its "
            "first column names: --map-set DIR on the command line, or a map set beside the "
            "file");
        // If a join was tried and refused, its reason is added, as it explains why the rows still
        // have no places.
        if (!table.joinRefusal.isEmpty())
            line += QStringLiteral(" (") + table.joinRefusal + QLatin1Char(')');
        return line;
    }
    // The map reads columns up to index 3, so each row needs four cells; the first shorter one is
    // reported by its line in the file.
    for (int row = 0; row < table.getRowCount(); ++row) {
        const int cells = table.getRowLength(row);
        if (cells < 4)
            return QStringLiteral("cannot add landscape plane: line %1 of the data file has "
                                  "%2 of the 4 fields the map needs")
                .arg(table.fileLine(row))
                .arg(cells);
    }
    return {};
}

QString mapHover(const planeBase&, int item, const DataTable& table)
{
    return item < table.getRowCount() ? HoverText::region(table, item) : QString();
}

// The bar chart: a bar per row, labelled from its title column (a CSV file) or the column
// after it (a native data file).

QString barRefusal(const std::vector<int>& columns, const DataTable& table)
{
    if (columns.size() < 2)
        return QStringLiteral("cannot add bar chart plane: it needs a title and a source column");
    // Bars titled by row number read no label column; a CSV file labels them from the title
    // column itself, a native data file from the column after it.
    const int title = columns[0];
    // With title column 0, a CSV file is checked for column 0 and a native data file for column 1.
    // A negative title means bars titled by row number, so nothing is looked up.
    const QString noLabel =
        title < 0 ? QString() : missingColumn(table, table.csv ? title : title + 1);
    if (!noLabel.isEmpty())
        return (table.csv ? QStringLiteral("cannot add bar chart plane: %1, the title column")
                          : QStringLiteral("cannot add bar chart plane: %1, the label column "
                                           "after the title column"))
            .arg(noLabel);
    const QString noValue = missingColumn(table, columns[1]);
    if (!noValue.isEmpty())
        return QStringLiteral("cannot add bar chart plane: %1, the value column").arg(noValue);
    return {};
}

QString barColumnTypes(const std::vector<int>& columns, const DataTable& table)
{
    // A wrong number of columns is not a question of type, so it passes here; barRefusal() reports
    // a list that is too short.
    if (columns.size() != 2)
        return {};
    // The messages start with a verb, so the caller has to put the subject in front of them.
    if (columnType(table, columns[0]) != ColumnType::String)
        return QStringLiteral("takes its titles from \"%1\", which is no column of text; "
                              "name a column of text as its title")
            .arg(columnName(table, columns[0]));
    if (!numeric(columnType(table, columns[1])))
        return QStringLiteral("takes its values from \"%1\", which is no column of numbers; "
                              "name a column of numbers as its source")
            .arg(columnName(table, columns[1]));
    return {};
}

QString barHover(const planeBase& p, int item, const DataTable& table)
{
    const auto& bar = static_cast<const planeBar&>(p);
    return item < table.getRowCount()
               ? HoverText::bar(
                     table, bar.style.labelColumn >= 0 ? bar.style.labelColumn : bar.titleColumn(),
                     bar.valueColumn(), item)
               : QString();
}

std::vector<int> barColumns(const planeBase& p)
{
    const auto& bar = static_cast<const planeBar&>(p);
    return {bar.titleColumn(), bar.valueColumn()};
}

// The pie chart: a slice per listed column.

QString pieHover(const planeBase& p, int item, const DataTable& table)
{
    const auto& pie = static_cast<const planePie&>(p);
    // The cast turns a negative item into a huge number, so this one comparison rejects both ends
    // of the range.
    if (static_cast<size_t>(item) >= pie.columns.size())
        return {};
    // An item is a slice's position in the plane's column list, not a table column: with columns 4
    // and 6, item 1 is column 6.
    const int column = pie.columns[static_cast<size_t>(item)];
    return HoverText::slice(columnName(table, column), pie.layout(), item,
                            HoverText::columnTotal(table, column));
}

QString pieColumnTypes(const std::vector<int>& columns, const DataTable& table)
{
    // Stops at the first column that is not numeric, so the user is told of one column at a time.
    for (int c : columns) {
        if (!numeric(columnType(table, c)))
            return QStringLiteral("makes a slice of \"%1\", which is no column of numbers; "
                                  "list only columns of numbers")
                .arg(columnName(table, c));
    }
    return {};
}

RowItems pieRowItems(const planeBase&, const std::vector<int>& columns, const DataTable& table)
{
    return PieLayout::rowSlices(table, columns);
}

int pieItemCount(const std::vector<int>& columns, const PlaneStyle&, const DataTable&)
{
    return static_cast<int>(columns.size());
}

std::vector<int> pieColumns(const planeBase& p)
{
    return static_cast<const planePie&>(p).columns;
}

std::vector<QColor> pieColours(const planeBase& p)
{
    return static_cast<const planePie&>(p).colours;
}

void setPieColours(planeBase& p, const std::vector<QColor>& colours)
{
    auto& pie = static_cast<planePie&>(p);
    // A list of another length is ignored and the plane keeps its present colours, so the number
    // of colours never changes here.
    if (colours.size() == pie.colours.size())
        pie.colours = colours;
}

// The scatter plot: a point per row, placed by two numeric columns and sized by a third if one
// is chosen.

// The roles of a scatter plot's columns, in the order a request lists them.
const char* const scatterRoles[] = {"x", "y", "size"};

QString scatterColumnTypes(const std::vector<int>& columns, const DataTable& table)
{
    for (size_t i = 0; i < columns.size() && i < std::size(scatterRoles); ++i) {
        const int type = columnType(table, columns[i]);
        if (!numeric(type) && type != ColumnType::Date)
            return QStringLiteral("takes its %1 from %2, which is no column of numbers; name a "
                                  "column of numbers as its %1")
                .arg(QLatin1String(scatterRoles[i]), describeColumn(table, columns[i]));
    }
    return {};
}

QString scatterRefusal(const std::vector<int>& columns, const DataTable& table)
{
    // The count is checked before the types, because the type check accepts a list that is too
    // short.
    if (columns.size() < 2 || columns.size() > std::size(scatterRoles))
        return QStringLiteral("cannot add scatter plot plane: it needs an x and a y column, and "
                              "takes at most one size column");
    // The type message becomes the end of this sentence: "cannot add scatter plot plane: it takes
    // its x from column 3 ...".
    const QString wrongType = scatterColumnTypes(columns, table);
    return wrongType.isEmpty() ? QString()
                               : QStringLiteral("cannot add scatter plot plane: it ") + wrongType;
}

QString scatterHover(const planeBase& p, int item, const DataTable& table)
{
    const auto& scatter = static_cast<const planeScatter&>(p);
    return item >= 0 && item < table.getRowCount()
               ? HoverText::point(table,
                                  {scatter.xColumn(), scatter.yColumn(), scatter.sizeColumn()},
                                  item, scatter.style.labelColumn)
               : QString();
}

std::vector<int> scatterColumns(const planeBase& p)
{
    const auto& scatter = static_cast<const planeScatter&>(p);
    // The order is that of scatterRoles, x, y and then size, so the list can be passed back to the
    // scatter checks as it is.
    std::vector<int> columns{scatter.xColumn(), scatter.yColumn()};
    if (scatter.sizeColumn() != ScatterLayout::noSize)
        columns.push_back(scatter.sizeColumn());
    return columns;
}

std::vector<PlaneKindRow> makeRows()
{
    PlaneKindRow map;
    map.kind = PlaneKind::Map;
    map.fileName = "map";
    map.title = "landscape";
    map.listName = "map";
    map.create = &create<planeMap>;
    map.fixedColumns = {0, 2, 3};
    map.refusal = &mapRefusal;
    map.hoverText = &mapHover;
    map.savedColumnCount = 0;
    map.takesColour = true;

    PlaneKindRow bar;
    bar.kind = PlaneKind::Bar;
    bar.fileName = "bar";
    bar.title = "bar chart";
    bar.listName = "bar chart";
    bar.create = &create<planeBar>;
    bar.refusal = &barRefusal;
    bar.wrongColumnType = &barColumnTypes;
    bar.hoverText = &barHover;
    bar.savedColumns = &barColumns;
    bar.savedColumnCount = 2;
    bar.savedColumnsRule = "must name the title and the source column";
    bar.takesColour = true;
    bar.takesOrder = true;

    PlaneKindRow pie;
    pie.kind = PlaneKind::Pie;
    pie.fileName = "pie";
    pie.title = "pie chart";
    pie.listName = "pie chart";
    pie.create = &create<planePie>;
    pie.wrongColumnType = &pieColumnTypes;
    pie.rowItems = &pieRowItems;
    pie.itemCount = &pieItemCount;
    pie.itemsOwner = "the pie";
    pie.itemWord = "slice";
    pie.itemsWord = "slices";
    pie.hoverText = &pieHover;
    pie.savedColumns = &pieColumns;
    pie.savedColumnCount = -1;
    pie.savedColumnsRule = "must name at least one column";
    pie.colours = &pieColours;
    pie.setColours = &setPieColours;

    PlaneKindRow scatter;
    scatter.kind = PlaneKind::Scatter;
    scatter.fileName = "scatter";
    scatter.title = "scatter plot";
    scatter.listName = "scatter plot";
    scatter.create = &create<planeScatter>;
    scatter.takesDensity = true;
    scatter.refusal = &scatterRefusal;
    scatter.wrongColumnType = &scatterColumnTypes;
    scatter.hoverText = &scatterHover;
    scatter.savedColumns = &scatterColumns;
    scatter.takesColour = true;
    // two or three: the refusal says which
    scatter.savedColumnCount = -1;
    scatter.savedColumnsRule = "must name the x and the y column, then the size column if there "
                               "is one";

    return {map, bar, pie, scatter};
}

} // namespace

namespace PlaneKinds {

const std::vector<PlaneKindRow>& all()
{
    // Built once, on the first call, and never changed afterwards, so the row pointers that find()
    // and byFileName() return stay valid.
    static const std::vector<PlaneKindRow> rows = makeRows();
    return rows;
}

// Returns null for an unknown kind, so callers must check before using the row.
const PlaneKindRow* find(int kind)
{
    for (const PlaneKindRow& row : all()) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

const PlaneKindRow* byFileName(const QString& name)
{
    for (const PlaneKindRow& row : all()) {
        // The comparison is exact and case-sensitive: "Map" finds nothing.
        if (name == QLatin1String(row.fileName))
            return &row;
    }
    return nullptr;
}

QString title(int kind)
{
    const PlaneKindRow* row = find(kind);
    // An unknown kind gives "the" rather than an empty string, so a sentence built around the
    // title still has a word there.
    return row ? QLatin1String(row->title) : QStringLiteral("the");
}

} // namespace PlaneKinds
