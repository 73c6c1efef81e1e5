#pragma once

#include <vector>

class PlaneTab;
struct Point3;

// The tab of each kind of plane, so the window builds its plane tabs from the kinds' table:
// one line per kind in PlaneTabs.cpp names the tab class that chooses its columns.
namespace PlaneTabs {

// A new tab for `kind`, its placement fields showing `proposal`; null for a kind without a tab.
PlaneTab* create(int kind, const Point3& proposal);
// A new tab for every row of the kinds' table, in the table's order.
std::vector<PlaneTab*> createAll(const Point3& proposal);

} // namespace PlaneTabs
