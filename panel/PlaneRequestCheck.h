#pragma once

#include <QString>

class DataTable;
struct PlaneRequest;

// Whether a plane can be built from a table. The planes read their cells of every row without
// checking, so a request that names a cell some row lacks is refused before it reaches them.
namespace PlaneRequestCheck {

// Why the plane of `request` cannot be built from `table`, as one line for the user; empty
// when it can. A landscape plane needs four cells in every row, and for a CSV file places:
// x and y columns (the 3rd and 4th) or a join to a map set; a bar chart plane its label
// column (the one after its title column) and its value column in every row. Every plane needs
// its position within PanelNumbers::positionLimit and its rotations within rotationLimit.
QString refusal(const PlaneRequest& request, const DataTable& table);

} // namespace PlaneRequestCheck
