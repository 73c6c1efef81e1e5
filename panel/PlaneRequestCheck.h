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
// column (the one after its title column in a native file, the title column itself in a CSV
// file, none for row numbers) and its value column in every row. Every plane needs
// its position within PanelNumbers::positionLimit and its rotations within rotationLimit, and
// only the style choices its kind takes, with a colour column of numbers.
QString refusal(const PlaneRequest& request, const DataTable& table);

} // namespace PlaneRequestCheck
