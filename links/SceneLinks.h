#pragma once

#include "common/Point3.h"
#include "kept/KeptLinks.h"
#include "links/LinkBundles.h"
#include "links/LinkTypes.h"
#include "links/RowPick.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Camera;
class DataTable;
class planeBase;

// The links of a scene: one record per plane, the chain of planes they run along, the curves
// drawn between neighbours, and the links of a still scene kept as a picture. The scene adds a
// record for every plane it holds and removes it with the plane.
//
// Drawing needs the view's context current.
class SceneLinks
{
public:
    SceneLinks() = default;
    SceneLinks(const SceneLinks&) = delete;
    SceneLinks& operator=(const SceneLinks&) = delete;

    int highlightRecord = 0;
    int highlightItem = 0;
    int linkRowCount = 0;
    std::vector<LinkRecord> linkRecords;
    std::vector<planeBase*> linkChain;
    std::vector<Point3> curvePoints;
    std::vector<Point3> curveScratch;
    // The rows picked at once: while it holds any, the links are those of its rows alone.
    RowPick pick;
    // The camera the links are seen through (the view's, not owned); the opening camera while
    // there is none.
    const Camera* viewCamera = nullptr;
    // The groups the links are bundled by; inactive, every link is drawn on its own.
    const LinkBundles& bundles() const { return bundling; }
    void setBundles(LinkBundles by);
    // The ropes the last drawn frame showed, empty without bundling; a kept frame shows the
    // same ones.
    std::vector<LinkBundles::Rope> ropes;
    // The rope under view pixel (x, y) of a view `width` by `height` with `projection`, within a
    // few pixels; -1 for none.
    int ropeAt(float x, float y, float width, float height, const float projection[16]) const;
    // The rows a rope carries: its group's rows linked between its two planes.
    std::vector<int> ropeRows(const LinkBundles::Rope& rope) const;
    static constexpr float ropeTolerance = 4.0f;
    // The record of `plane`, or null.
    const LinkRecord* recordOf(const planeBase* plane) const;

    // A record for `plane` of a table of `rowCount` rows, whose items stand for them as `items`
    // says.
    void addLinkRecord(planeBase* plane, int rowCount, RowItems items);
    void removeLinkRecord(planeBase* plane);
    void findHighlight();
    int farthestPlane() const;
    void buildLinkChain();
    std::vector<LinkPair> linkPairs(planeBase* a, planeBase* b) const;
    void drawLinks();
    void cutCorners(int i, int j);
    // Links drawn in the last frame; lets tests see the links narrow. A still frame draws links
    // whose ends share a small cell of the screen on both planes as one curve: curvesDrawn.
    int linksDrawn = 0;
    int curvesDrawn = 0;
    // At most about this many curves per neighbouring pair in a still frame: the cells grow
    // until the links join no more cell pairs. 0 draws every link on its own.
    int mergedCurveBudget = 4000;
    // While a plane is dragged or flies, at most this many links are drawn between two
    // neighbouring planes, spread evenly over the rows; all of them once every plane is still.
    std::size_t movingLinkBudget = 1000;
    // True while a plane is being dragged by a handle or is flying, or the camera moves.
    bool planeMoving() const;
    // Set while the camera is being moved (a drag, a spell of wheel turns).
    bool cameraMoving = false;
    // The last frame drew a sample of the links because a plane moved. A plane can come to rest
    // inside that very frame (a flight lands as it is drawn), so the scene then wants one more.
    bool linksThinned = false;
    // The pick changed: a pick of more rows than the budget draws a sample of its links in the
    // next frame, as a moving frame does, so the lit planes show at once; the frame after it
    // draws every link.
    void pickChanged() { thinOnce = pick.count() > static_cast<int>(movingLinkBudget); }

    // The links of a still scene, kept as a picture: a frame in which nothing the links depend
    // on changed (a handle lighting up, an expose) copies it instead of drawing every curve.
    // Off, every frame draws them.
    bool keepLinks = true;
    KeptLinks keptLinks;
    // Changes with every plane added or removed. The kept links trust it for everything about
    // the planes but their poses: whatever changes a linked plane's items or link entries
    // otherwise must change it too.
    std::uint64_t planeSet = 0;
    // What the links would be drawn under now, in the bound framebuffer's viewport.
    KeptLinksKey keptLinksKey();
    // The links of this frame: copied from the kept picture when its key is that of now, drawn
    // otherwise, and kept when the scene is still.
    void drawLinksOrKept();

protected:
    ~SceneLinks() = default;

private:
    bool thinOnce = false;
    LinkBundles bundling;
    // Changes with every change of the bundling, for the kept links' key.
    std::uint64_t bundleChanges = 0;
    // The groups' centres in plane units of each neighbouring pair drawn, made once: they follow
    // from the planes' anchors and link entries and from the bundling alone, not from poses,
    // highlights or picks, so they hold while planeSet and bundleChanges do.
    struct PairCentres
    {
        const planeBase* first = nullptr; // not owned
        const planeBase* second = nullptr;
        LinkBundles::Centres centres;
    };
    std::vector<PairCentres> centresMade;
    std::uint64_t centresPlaneSet = 0;
    std::uint64_t centresBundle = 0;
    const LinkBundles::Centres& pairCentres(const planeBase* a, const planeBase* b);
    // Tells each plane that wants them the items the links of `chainPairs` (the chain's
    // neighbouring pairs, as drawn) end at on it; none without.
    void tellLinkedItems(const std::vector<std::vector<LinkPair>>* chainPairs);
};
