#pragma once

#include "common/Point3.h"
#include "links/LinkCurves.h"
#include "links/LinkTypes.h"
#include "planes/PlaneGeometry.h"

#include <QString>
#include <array>
#include <vector>

class DataTable;
class planeBase;

// Links gathered into ropes by a column of text: the rows that share a value (a group) run
// together between the group's centres on the two planes of a pair and fan out near their
// ends. Only the control points of a link's path change; it stays a corner-cut curve of
// LinkCurves::pointsPerCurve points, coloured the same way. A row with an empty text belongs to
// no group and is drawn as without bundling. Without OpenGL.
class LinkBundles
{
public:
    // The column the rows are grouped by; -1 for none, and then nothing is bundled.
    int column = -1;
    // Per table row, its group; -1 for none.
    std::vector<int> rowGroup;
    // The groups' texts, in the order their first rows come in the table.
    std::vector<QString> names;

    // How close a group's links keep to its rope, from 0 (each link straight from end to end)
    // to 1 (every link of a group through the rope's middle).
    float tightness = 0.95f;
    // How far a link's second control point lies from its end toward its group's centre (a
    // share of the way), how far it rises from its plane toward the other, and where the rope
    // starts and ends (shares of the way between the group's centres).
    static constexpr float gather = 0.75f;
    static constexpr float lift = 0.1f;
    static constexpr float reach = 0.3f;

    // The rows of `table` grouped by the text of `column`; none for a column that is not there.
    static LinkBundles byColumn(const DataTable& table, int column);

    bool active() const { return !names.empty(); }
    int groupCount() const { return static_cast<int>(names.size()); }
    int groupOf(int row) const;

    // A group's centre on each plane of a pair, in plane units: the mean anchor of the group's
    // rows that are linked between the two planes (an item on both, placed on both), whatever
    // the highlight or pick narrows the drawn links to. `rows` is 0 for a group with none.
    struct Centres
    {
        std::vector<Point3> first;
        std::vector<Point3> second;
        std::vector<int> rows;
    };
    Centres centres(const LinkRecord& a, const std::vector<Point3>& anchorsA, const LinkRecord& b,
                    const std::vector<Point3>& anchorsB, int rowCount) const;
    // Whether `row` is linked between the planes, as centres counts it.
    static bool linked(int row, const LinkRecord& a, const std::vector<Point3>& anchorsA,
                       const LinkRecord& b, const std::vector<Point3>& anchorsB);
    // The rows of `group` that are linked between the planes, ascending.
    std::vector<int> rowsOf(int group, const LinkRecord& a, const std::vector<Point3>& anchorsA,
                            const LinkRecord& b, const std::vector<Point3>& anchorsB,
                            int rowCount) const;

    // The centres in world space for planes at `poseA` and `poseB`; a plane's model transform is
    // affine, so the centre of the world positions is the world position of the centre.
    static Centres inWorld(const Centres& planeUnits, const PlanePose& poseA,
                           const PlanePose& poseB);

    // The control points of a link from pa to pb whose group's centres are ca and cb: it rises
    // from pa toward the other plane, joins the rope near ca, leaves it near cb and comes down
    // to pb. Pulled toward the straight line from pa to pb as tightness falls.
    using Control = std::array<Point3, 6>;
    Control controlPoints(const Point3& pa, const Point3& ca, const Point3& cb,
                          const Point3& pb) const;

    // Appends the curves of all links of a pair, as LinkCurves::appendPairCurves does; links of
    // a group with world centres in `ropes` follow its rope, the others are drawn as without
    // bundling (their middle points found among all links of the pair). Returns the count.
    int appendCurves(const LinkCurves::PlaneItems& a, const LinkCurves::PlaneItems& b,
                     const std::vector<LinkPair>& pairs, const Centres& ropes,
                     std::vector<Point3>& out) const;
    // The same from the pair's resolved ends; with `chosen`, only the curves of those links
    // (indices into `pairs`, in that order).
    int appendCurves(const LinkCurves::PairEnds& ends, const std::vector<LinkPair>& pairs,
                     const Centres& ropes, std::vector<Point3>& out,
                     const std::vector<int>* chosen = nullptr) const;

    // A rope drawn between two planes: its group, its middle part in world space and how many
    // links ran along it.
    struct Rope
    {
        const planeBase* first = nullptr; // not owned
        const planeBase* second = nullptr;
        int group = -1;
        Point3 from;
        Point3 to;
        int links = 0;
    };
    // The ropes of the groups with links among `pairs`, appended in group order.
    void collectRopes(const std::vector<LinkPair>& pairs, const Centres& ropes,
                      const planeBase* first, const planeBase* second,
                      std::vector<Rope>& out) const;

    // The rope whose middle part passes nearest view pixel (x, y), within `tolerance` pixels;
    // -1 for none. The view is `width` by `height` logical pixels, projected by `projection`
    // (column-major, eye space is world space); a rope reaching behind the eye is not hit.
    static int ropeAt(const std::vector<Rope>& ropes, float x, float y, float width, float height,
                      const float projection[16], float tolerance);

    // What the tip over a rope says: the group and its column, how many rows it carries and
    // the first few of their names (the first column's text, else "row N").
    QString ropeText(const Rope& rope, const std::vector<int>& rows, const DataTable& table) const;
    static constexpr int namesShown = 5;
};
