#include "links/LinkBundles.h"

#include "data/DataTable.h"
#include "planes/HoverText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

Point3 lerp(const Point3& p, const Point3& q, float t)
{
    return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)};
}

// An item is placed when its index lies within the anchors and its x and y are finite; z is not
// looked at, since only x and y are used in plane units.
bool placed(const std::vector<Point3>& anchors, int item)
{
    if (item < 0 || static_cast<std::size_t>(item) >= anchors.size())
        return false;
    const Point3& p = anchors[static_cast<std::size_t>(item)];
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Where a world point lands in the view, in logical pixels from the top-left corner; false
// when it lies at or behind the eye.
bool toScreen(const Point3& p, float width, float height, const float m[16], float& sx, float& sy)
{
    // The matrix is column-major, so each clip coordinate takes every fourth element. Clip z is
    // not needed for a pixel position.
    const float cx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float cy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float cw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Written as a negation so that a NaN w is refused along with zero and negative ones.
    if (!(cw > 0.0f))
        return false;
    sx = (cx / cw + 1.0f) * 0.5f * width;
    // Clip y points up while pixels count down, so y is flipped: cy / cw of 1 gives 0 and -1 gives
    // height.
    sy = (1.0f - cy / cw) * 0.5f * height;
    return std::isfinite(sx) && std::isfinite(sy);
}

// Projects the point onto the line and clamps to the segment. For the segment (0, 0) to (10, 0)
// and the point (13, 4), t is 1.3, clamped to 1, and the distance is 5.
float segmentDistance(float x, float y, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax;
    const float dy = by - ay;
    const float length2 = dx * dx + dy * dy;
    // Both ends may fall on the same pixel; t is then 0 and the result is the distance to that
    // point, without a division by zero.
    float t = length2 > 0.0f ? ((x - ax) * dx + (y - ay) * dy) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

} // namespace

// Group ids are handed out in order of first appearance and index names directly. The texts b, a,
// empty, b give names {b, a} and rowGroup {0, 1, -1, 0}.
LinkBundles LinkBundles::byColumn(const DataTable& table, int column)
{
    LinkBundles bundles;
    const int columns = static_cast<int>(table.getColumnNames().size());
    if (column < 0 || column >= columns)
        return bundles;
    bundles.column = column;
    const int rows = table.getRowCount();
    bundles.rowGroup.assign(static_cast<std::size_t>(std::max(rows, 0)), -1);
    std::unordered_map<QString, int> ids;
    for (int r = 0; r < rows; ++r) {
        const DataCell cell = table.getCell(r, column);
        if (cell.type != ColumnType::String || cell.text.isEmpty())
            continue;
        // emplace leaves an existing entry alone, so the id names.size() is used up only by a new
        // text. names must grow in the same step, or the next new text would get the same id.
        const auto found = ids.emplace(cell.text, static_cast<int>(bundles.names.size()));
        if (found.second)
            bundles.names.push_back(cell.text);
        bundles.rowGroup[static_cast<std::size_t>(r)] = found.first->second;
    }
    return bundles;
}

int LinkBundles::groupOf(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= rowGroup.size())
        return -1;
    return rowGroup[static_cast<std::size_t>(row)];
}

bool LinkBundles::linked(int row, const LinkRecord& a, const std::vector<Point3>& anchorsA,
                         const LinkRecord& b, const std::vector<Point3>& anchorsB)
{
    // The row is tested against both records before either is asked for its item.
    if (row < 0 || row >= a.rows || row >= b.rows)
        return false;
    return placed(anchorsA, a.item(row)) && placed(anchorsB, b.item(row));
}

LinkBundles::Centres LinkBundles::centres(const LinkRecord& a, const std::vector<Point3>& anchorsA,
                                          const LinkRecord& b, const std::vector<Point3>& anchorsB,
                                          int rowCount) const
{
    Centres c;
    const auto groups = names.size();
    c.first.assign(groups, Point3{});
    c.second.assign(groups, Point3{});
    c.rows.assign(groups, 0);
    // Summed in double: a group of thousands of rows keeps its centre where it is.
    std::vector<double> sums(groups * 4, 0.0);
    // The smallest of the four bounds keeps the row valid for rowGroup and for both records.
    const int rows = std::min({rowCount, static_cast<int>(rowGroup.size()), a.rows, b.rows});
    for (int r = 0; r < rows; ++r) {
        const int g = rowGroup[static_cast<std::size_t>(r)];
        if (g < 0)
            continue;
        const int itemA = a.item(r);
        const int itemB = b.item(r);
        // A row counts only with both ends placed, so the two centres of a group average the same
        // rows.
        if (!placed(anchorsA, itemA) || !placed(anchorsB, itemB))
            continue;
        const Point3& pa = anchorsA[static_cast<std::size_t>(itemA)];
        const Point3& pb = anchorsB[static_cast<std::size_t>(itemB)];
        // Four running sums per group: x and y on the first plane, then x and y on the second.
        double* sum = &sums[static_cast<std::size_t>(g) * 4];
        sum[0] += pa.x;
        sum[1] += pa.y;
        sum[2] += pb.x;
        sum[3] += pb.y;
        ++c.rows[static_cast<std::size_t>(g)];
    }
    for (std::size_t g = 0; g < groups; ++g) {
        // A group without linked rows keeps its zero points and its count of 0, and nothing is
        // divided by zero.
        if (c.rows[g] == 0)
            continue;
        const double n = c.rows[g];
        c.first[g] = {static_cast<float>(sums[g * 4] / n), static_cast<float>(sums[g * 4 + 1] / n),
                      0.0f};
        c.second[g] = {static_cast<float>(sums[g * 4 + 2] / n),
                       static_cast<float>(sums[g * 4 + 3] / n), 0.0f};
    }
    return c;
}

std::vector<int> LinkBundles::rowsOf(int group, const LinkRecord& a,
                                     const std::vector<Point3>& anchorsA, const LinkRecord& b,
                                     const std::vector<Point3>& anchorsB, int rowCount) const
{
    std::vector<int> rows;
    // Group -1 would otherwise match the rows that belong to no group.
    if (group < 0)
        return rows;
    const int end = std::min(rowCount, static_cast<int>(rowGroup.size()));
    for (int r = 0; r < end; ++r) {
        // The same test as in centres, so with equal arguments the list is as long as the group's
        // count there.
        if (rowGroup[static_cast<std::size_t>(r)] == group && linked(r, a, anchorsA, b, anchorsB))
            rows.push_back(r);
    }
    return rows;
}

LinkBundles::Centres LinkBundles::inWorld(const Centres& planeUnits, const PlanePose& poseA,
                                          const PlanePose& poseB)
{
    // Starting from a copy carries the row counts over, which later steps need to tell real
    // centres from empty ones.
    Centres world = planeUnits;
    for (std::size_t g = 0; g < world.rows.size(); ++g) {
        if (world.rows[g] == 0)
            continue;
        const Point3& a = planeUnits.first[g];
        const Point3& b = planeUnits.second[g];
        world.first[g] =
            PlaneGeometry::localToWorld(poseA, PlaneGeometry::planeUnitsToLocal(a.x, a.y));
        world.second[g] =
            PlaneGeometry::localToWorld(poseB, PlaneGeometry::planeUnitsToLocal(b.x, b.y));
    }
    return world;
}

// With pa (0, 0, 0), ca (0, 4, 0), cb (0, 4, 10) and pb (0, 0, 10), the inner points before
// tightening are (0, 3, 1), (0, 4, 3), (0, 4, 7) and (0, 3, 9). A tightness of 0.95 moves the
// first of them to (0, 2.85, 1.05).
LinkBundles::Control LinkBundles::controlPoints(const Point3& pa, const Point3& ca,
                                                const Point3& cb, const Point3& pb) const
{
    const Point3 d{cb.x - ca.x, cb.y - ca.y, cb.z - ca.z};
    const auto along = [&d](const Point3& p, float t) {
        return Point3{p.x + t * d.x, p.y + t * d.y, p.z + t * d.z};
    };
    // Each end first gathers toward its group's centre, rising a little, so a group's links meet
    // near their own plane and leave it as one rope.
    const Control bundled{pa,
                          along(lerp(pa, ca, gather), lift),
                          along(ca, reach),
                          along(cb, -reach),
                          along(lerp(pb, cb, gather), -lift),
                          pb};
    Control control;
    const float last = static_cast<float>(bundled.size() - 1);
    for (std::size_t i = 0; i < bundled.size(); ++i) {
        // The straight line is divided evenly, so each control point is blended with the one of
        // the same index: fifths of the way for six points.
        const Point3 straight = lerp(pa, pb, static_cast<float>(i) / last);
        control[i] = lerp(straight, bundled[i], tightness);
    }
    // the ends stay exact
    control.front() = pa;
    // At t = 1 lerp computes p + (q - p), which rounding can leave slightly off q.
    control.back() = pb;
    return control;
}

int LinkBundles::appendCurves(const LinkCurves::PlaneItems& a, const LinkCurves::PlaneItems& b,
                              const std::vector<LinkPair>& pairs, const Centres& ropes,
                              std::vector<Point3>& out) const
{
    return appendCurves(LinkCurves::resolveEnds(a, b, pairs), pairs, ropes, out);
}

int LinkBundles::appendCurves(const LinkCurves::PairEnds& ends, const std::vector<LinkPair>& pairs,
                              const Centres& ropes, std::vector<Point3>& out,
                              const std::vector<int>* chosen) const
{
    const std::vector<Point3> middles = LinkCurves::middlePoints(ends);
    const std::size_t count = chosen ? chosen->size() : pairs.size();
    const std::size_t base = out.size();
    out.resize(base + count * LinkCurves::pointsPerCurve);
    for (std::size_t c = 0; c < count; ++c) {
        const auto o = chosen ? static_cast<std::size_t>((*chosen)[c]) : c;
        Point3* curve = out.data() + base + c * LinkCurves::pointsPerCurve;
        const int g = groupOf(pairs[o].row);
        if (g < 0 || static_cast<std::size_t>(g) >= ropes.rows.size() ||
            ropes.rows[static_cast<std::size_t>(g)] == 0) {
            LinkCurves::smoothCurve(ends.first[o], middles[o], ends.second[o], curve);
            continue;
        }
        const Control control =
            controlPoints(ends.first[o], ropes.first[static_cast<std::size_t>(g)],
                          ropes.second[static_cast<std::size_t>(g)], ends.second[o]);
        LinkCurves::smoothPath(control.data(), curve);
    }
    return static_cast<int>(count);
}

void LinkBundles::collectRopes(const std::vector<LinkPair>& pairs, const Centres& ropes,
                               const planeBase* first, const planeBase* second,
                               std::vector<Rope>& out) const
{
    std::vector<int> links(names.size(), 0);
    for (const LinkPair& pair : pairs) {
        const int g = groupOf(pair.row);
        // Counting relies on each group id in rowGroup being below names.size(), as byColumn
        // leaves it; both members are public, so a change to one must keep to this.
        if (g >= 0 && static_cast<std::size_t>(g) < ropes.rows.size() &&
            ropes.rows[static_cast<std::size_t>(g)] > 0)
            ++links[static_cast<std::size_t>(g)];
    }
    for (std::size_t g = 0; g < links.size(); ++g) {
        if (links[g] == 0)
            continue;
        const Point3& ca = ropes.first[g];
        const Point3& cb = ropes.second[g];
        // With reach 0.3 the rope covers the stretch from 30 to 70 percent of the way between the
        // centres, the same two points controlPoints uses before tightening. The fanned-out parts
        // near the planes are therefore not hit by ropeAt.
        out.push_back({first, second, static_cast<int>(g), lerp(ca, cb, reach),
                       lerp(ca, cb, 1.0f - reach), links[g]});
    }
}

int LinkBundles::ropeAt(const std::vector<Rope>& ropes, float x, float y, float width, float height,
                        const float projection[16], float tolerance)
{
    int best = -1;
    float bestDistance = tolerance;
    for (std::size_t i = 0; i < ropes.size(); ++i) {
        float ax = 0.0f;
        float ay = 0.0f;
        float bx = 0.0f;
        float by = 0.0f;
        if (!toScreen(ropes[i].from, width, height, projection, ax, ay) ||
            !toScreen(ropes[i].to, width, height, projection, bx, by))
            continue;
        const float distance = segmentDistance(x, y, ax, ay, bx, by);
        // The limit starts at tolerance and shrinks with each hit. A distance of exactly tolerance
        // still counts, and of equally near ropes the later one wins.
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Seven rows of the group red in the column Shade give the line "red (Shade)", then "7 rows", five
// row names and an ellipsis. The caller supplies the rows; the count comes from them and not from
// rope.links, which may be narrowed.
QString LinkBundles::ropeText(const Rope& rope, const std::vector<int>& rows,
                              const DataTable& table) const
{
    if (rope.group < 0 || static_cast<std::size_t>(rope.group) >= names.size())
        return {};
    const std::vector<QString> columnNames = table.getColumnNames();
    const QString columnName = column >= 0 && static_cast<std::size_t>(column) < columnNames.size()
                                   ? columnNames[static_cast<std::size_t>(column)]
                                   : QString();
    QString text = HoverText::clipped(names[static_cast<std::size_t>(rope.group)]);
    if (!columnName.isEmpty())
        text += QStringLiteral(" (%1)").arg(HoverText::clipped(columnName));
    text +=
        rows.size() == 1 ? QStringLiteral("\n1 row") : QStringLiteral("\n%1 rows").arg(rows.size());
    const std::size_t shown = std::min(rows.size(), static_cast<std::size_t>(namesShown));
    for (std::size_t i = 0; i < shown; ++i) {
        const int row = rows[i];
        // Rows are numbered from 1 for the reader, so row index 0 reads "row 1".
        text += QLatin1Char('\n') + (table.getType(row, 0) == ColumnType::String
                                         ? HoverText::clipped(table.getCell(row, 0).text)
                                         : QStringLiteral("row %1").arg(row + 1));
    }
    if (rows.size() > shown)
        text += QStringLiteral("\n\u2026");
    return text;
}
