#pragma once

#include <QString>
#include <vector>

class DataTable;
class ViewFile;
struct PlaneRequest;
struct ViewColumn;

// What opening a view file checks before anything changes: its planes turned into add-plane
// requests for the table the view names, and the columns it names found again in that table.
// Without OpenGL and without the window.
namespace ViewRequests {

// The column at `index` of `names` with its name, as a view file keeps it; no name for an index
// out of range.
ViewColumn columnAt(const std::vector<QString>& names, int index);
// The column a view names: where it was if it still has that name, else the one column of
// that name; -1 when there is none or more than one.
int findColumn(const std::vector<QString>& names, const ViewColumn& column);
// The view's planes as add-plane requests for `table`, in the view's order; false with the
// reason in `error` (the first plane that cannot be built, and why).
bool build(const ViewFile& view, const DataTable& table, std::vector<PlaneRequest>& requests,
           QString& error);

} // namespace ViewRequests
