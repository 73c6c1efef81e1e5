#include "common/OpenGL.h"

#include "links/SceneLinks.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "links/LinkCells.h"
#include "links/LinkChain.h"
#include "links/LinkCurves.h"
#include "links/LinkRecords.h"
#include "planes/Camera.h"
#include "planes/planeBase.h"

#include <algorithm>
#include <utility>

static_assert(sizeof(Point3) == 3 * sizeof(float), "curve points go to OpenGL as packed floats");

namespace {

// What the curve arrays need besides the points; every curve has the same colours, so they
// are kept from frame to frame and only grow. One context, one thread.
struct CurveArrays
{
    std::vector<float> colours;
    std::vector<GLint> firsts;
    std::vector<GLsizei> counts;
};

CurveArrays& curveArrays()
{
    static CurveArrays arrays;
    return arrays;
}

// Sends `curves` line strips of LinkCurves::pointsPerCurve points each.
void drawCurveStrips(const Point3* points, int curves)
{
    if (curves <= 0)
        return;
    CurveArrays& arrays = curveArrays();
    LinkCurves::fillColours(arrays.colours, curves);
    const auto strips = static_cast<std::size_t>(curves);
    while (arrays.firsts.size() < strips) {
        arrays.firsts.push_back(
            static_cast<GLint>(arrays.firsts.size() * LinkCurves::pointsPerCurve));
        arrays.counts.push_back(LinkCurves::pointsPerCurve);
    }

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, points);
    glColorPointer(3, GL_FLOAT, 0, arrays.colours.data());
    if (glMultiDrawArrays) {
        glMultiDrawArrays(GL_LINE_STRIP, arrays.firsts.data(), arrays.counts.data(), curves);
    } else {
        for (int c = 0; c < curves; ++c)
            glDrawArrays(GL_LINE_STRIP, c * LinkCurves::pointsPerCurve, LinkCurves::pointsPerCurve);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// The state links are drawn in: the points are world coordinates, seen through the camera.
// Depth test, depth writes and blending stay as the render pass set them. Drawn links and links
// copied from the kept picture both leave this state, and a white colour.
void enterLinkState(const Camera* camera)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf((camera ? *camera : Camera()).viewMatrix().data());
    glDisable(GL_TEXTURE_2D);
    glLineWidth(1.2f);
}

// Merged curves, ordered by width: each run of one width in one call. `rows` is how many links
// each curve stands for.
void drawMergedStrips(const std::vector<Point3>& points, const std::vector<int>& rows)
{
    for (std::size_t at = 0; at < rows.size();) {
        const int step = LinkCells::widthStep(rows[at]);
        std::size_t end = at;
        while (end < rows.size() && LinkCells::widthStep(rows[end]) == step)
            ++end;
        glLineWidth(LinkCells::lineWidth(rows[at]));
        drawCurveStrips(points.data() + at * LinkCurves::pointsPerCurve,
                        static_cast<int>(end - at));
        at = end;
    }
    glLineWidth(1.2f);
}

// The pixels the links are drawn into: the projection and modelview the links are drawn under,
// and the viewport.
LinkCells::Screen linkScreen()
{
    float projection[16];
    float modelview[16];
    GLint viewport[4] = {0, 0, 1, 1};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetIntegerv(GL_VIEWPORT, viewport);
    LinkCells::Screen screen;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += projection[k * 4 + r] * modelview[c * 4 + k];
            screen.clip[c * 4 + r] = sum;
        }
    }
    screen.x = static_cast<float>(viewport[0]);
    screen.y = static_cast<float>(viewport[1]);
    screen.width = static_cast<float>(viewport[2]);
    screen.height = static_cast<float>(viewport[3]);
    return screen;
}

} // namespace

void SceneLinks::addLinkRecord(planeBase* p, int rowCount, RowItems items)
{
    linkRowCount = rowCount;
    LinkRecord record(std::move(items));
    record.plane = p;
    linkRecords.push_back(std::move(record));
}

void SceneLinks::removeLinkRecord(planeBase* p)
{
    for (auto it = linkRecords.begin(); it != linkRecords.end(); ++it) {
        if (it->plane == p) {
            linkRecords.erase(it);
            return;
        }
    }
}

void SceneLinks::findHighlight()
{
    highlightRecord = -1;
    highlightItem = -1;
    for (std::size_t i = 0; i < linkRecords.size(); ++i) {
        const planeBase* p = linkRecords[i].plane;
        if (p && p->highlighted != -1) {
            highlightRecord = static_cast<int>(i);
            highlightItem = p->highlighted;
            return;
        }
    }
}

namespace {

std::vector<Point3> recordCentres(const std::vector<LinkRecord>& records)
{
    std::vector<Point3> centres;
    centres.reserve(records.size());
    for (const LinkRecord& record : records)
        centres.push_back(record.plane ? record.plane->centerInWorld() : Point3{});
    return centres;
}

} // namespace

int SceneLinks::farthestPlane() const
{
    return LinkChain::farthest(recordCentres(linkRecords));
}

void SceneLinks::buildLinkChain()
{
    findHighlight();
    linkChain.clear();
    for (int r : LinkChain::nearestPath(recordCentres(linkRecords)))
        linkChain.push_back(linkRecords[static_cast<std::size_t>(r)].plane);
    if (highlightRecord != -1)
        linkChain = LinkChain::reroot(linkChain,
                                      linkRecords[static_cast<std::size_t>(highlightRecord)].plane);
}

const LinkRecord* SceneLinks::recordOf(const planeBase* plane) const
{
    for (const LinkRecord& record : linkRecords)
        if (record.plane == plane)
            return &record;
    return nullptr;
}

std::vector<LinkPair> SceneLinks::linkPairs(planeBase* a, planeBase* b) const
{
    const LinkRecord* first = nullptr;
    const LinkRecord* second = nullptr;
    for (const LinkRecord& record : linkRecords) {
        if (!first && record.plane == a)
            first = &record;
        if (!second && record.plane == b)
            second = &record;
    }
    if (!first || !second)
        return {};
    if (!pick.empty())
        return LinkRecords::pickedPairs(*first, *second, pick.rows(), linkRowCount);
    const LinkRecord* highlight =
        highlightRecord != -1 ? &linkRecords[static_cast<std::size_t>(highlightRecord)] : nullptr;
    return LinkRecords::pairs(*first, *second, highlight, highlightItem, linkRowCount);
}

bool SceneLinks::planeMoving() const
{
    if (cameraMoving)
        return true;
    for (const LinkRecord& record : linkRecords) {
        const planeBase* p = record.plane;
        if (p && (p->dragMode != DragMode::None || p->goingTo2D || p->goingTo3D))
            return true;
    }
    return false;
}

void SceneLinks::setBundles(LinkBundles by)
{
    bundling = std::move(by);
    ++bundleChanges;
}

int SceneLinks::ropeAt(float x, float y, float width, float height,
                       const float projection[16]) const
{
    return LinkBundles::ropeAt(ropes, x, y, width, height, projection, ropeTolerance);
}

std::vector<int> SceneLinks::ropeRows(const LinkBundles::Rope& rope) const
{
    const LinkRecord* first = recordOf(rope.first);
    const LinkRecord* second = recordOf(rope.second);
    if (!first || !second)
        return {};
    return bundling.rowsOf(rope.group, *first, rope.first->anchors(), *second,
                           rope.second->anchors(), linkRowCount);
}

const LinkBundles::Centres& SceneLinks::pairCentres(const planeBase* a, const planeBase* b)
{
    if (centresPlaneSet != planeSet || centresBundle != bundleChanges) {
        centresMade.clear();
        centresPlaneSet = planeSet;
        centresBundle = bundleChanges;
    }
    for (const PairCentres& made : centresMade) {
        if (made.first == a && made.second == b)
            return made.centres;
    }
    // The groups' centres come from every row linked between the two planes, so a narrowed or
    // sampled frame keeps the ropes where they were.
    const LinkRecord* recordA = recordOf(a);
    const LinkRecord* recordB = recordOf(b);
    centresMade.push_back(
        {a, b, bundling.centres(*recordA, a->anchors(), *recordB, b->anchors(), linkRowCount)});
    return centresMade.back().centres;
}

void SceneLinks::tellLinkedItems(const std::vector<std::vector<LinkPair>>* chainPairs)
{
    // Only the planes that draw something for their linked items hear of them.
    for (const LinkRecord& record : linkRecords) {
        planeBase* p = record.plane;
        if (!p || !p->wantsLinkedItems())
            continue;
        std::vector<int> items;
        for (std::size_t i = 0; chainPairs && i < chainPairs->size(); ++i) {
            for (const LinkPair& pair : (*chainPairs)[i]) {
                if (linkChain[i] == p)
                    items.push_back(pair.itemA);
                if (linkChain[i + 1] == p)
                    items.push_back(pair.itemB);
            }
        }
        std::sort(items.begin(), items.end());
        items.erase(std::unique(items.begin(), items.end()), items.end());
        p->setLinked(std::move(items));
    }
}

void SceneLinks::drawLinks()
{
    buildLinkChain();
    linksDrawn = 0;
    linksThinned = false;
    ropes.clear();
    if (linkChain.size() < 2) {
        tellLinkedItems(nullptr);
        return;
    }

    const bool moving = planeMoving() || thinOnce;
    thinOnce = false;
    linksThinned = moving;
    const planeBase* seam = highlightRecord != -1
                                ? linkRecords[static_cast<std::size_t>(highlightRecord)].plane
                                : nullptr;

    // The links of each neighbouring pair of the chain; while a plane moves, a sample of them.
    std::vector<std::vector<LinkPair>> chainPairs(linkChain.size() - 1);
    for (std::size_t i = 0; i + 1 < linkChain.size(); ++i) {
        // The seam between the two halves of a chain re-rooted at the highlighted plane.
        if (seam && linkChain[i + 1] == seam)
            continue;
        chainPairs[i] = moving ? LinkRecords::sample(linkPairs(linkChain[i], linkChain[i + 1]),
                                                     movingLinkBudget)
                               : linkPairs(linkChain[i], linkChain[i + 1]);
    }

    // Every plane's items are put into world space once per frame, however many pairs use it:
    // all of them for a still frame, only those the sampled links end at while a plane moves, so
    // a moving frame does not walk every row. Reserved, so references to earlier entries survive
    // later ones.
    std::vector<std::pair<const planeBase*, LinkCurves::PlaneItems>> placed;
    placed.reserve(linkChain.size());
    auto itemsOf = [&](const planeBase* p) -> const LinkCurves::PlaneItems& {
        for (const auto& entry : placed) {
            if (entry.first == p)
                return entry.second;
        }
        // Links of picked rows place only the items they end at, as a moving frame does.
        if (!moving && pick.empty()) {
            placed.emplace_back(p, LinkCurves::planeItems(p->pose(), p->anchors()));
            return placed.back().second;
        }
        std::vector<int> listed;
        for (std::size_t i = 0; i < chainPairs.size(); ++i) {
            for (const LinkPair& pair : chainPairs[i]) {
                if (linkChain[i] == p)
                    listed.push_back(pair.itemA);
                if (linkChain[i + 1] == p)
                    listed.push_back(pair.itemB);
            }
        }
        placed.emplace_back(p,
                            LinkCurves::listedItems(p->pose(), p->itemCount(), listed,
                                                    [p](int item) { return p->itemPoint(item); }));
        return placed.back().second;
    };

    enterLinkState(viewCamera);
    const LinkCells::Screen screen = linkScreen();
    curvesDrawn = 0;

    for (std::size_t i = 0; i + 1 < linkChain.size(); ++i) {
        std::vector<LinkPair>& pairs = chainPairs[i];
        if (pairs.empty())
            continue;
        const LinkCurves::PlaneItems& first = itemsOf(linkChain[i]);
        const LinkCurves::PlaneItems& second = itemsOf(linkChain[i + 1]);
        LinkCurves::dropUnplaced(first, second, pairs);
        const LinkCurves::PairEnds ends = LinkCurves::resolveEnds(first, second, pairs);
        // A still frame draws one curve per cell pair of the screen the links join.
        std::vector<int> groups;
        if (bundling.active()) {
            groups.reserve(pairs.size());
            for (const LinkPair& pair : pairs)
                groups.push_back(bundling.groupOf(pair.row));
        }
        const LinkCells::Merged merged =
            moving || mergedCurveBudget <= 0
                ? LinkCells::Merged{}
                : LinkCells::merge(ends.first, ends.second, bundling.active() ? &groups : nullptr,
                                   screen, mergedCurveBudget);
        const std::vector<int>* chosen = merged.any() ? &merged.drawn : nullptr;
        curvePoints.clear();
        int curves = 0;
        if (bundling.active()) {
            // The pair's group centres, made once, placed where the planes stand now.
            const planeBase* a = linkChain[i];
            const planeBase* b = linkChain[i + 1];
            const LinkBundles::Centres centres =
                LinkBundles::inWorld(pairCentres(a, b), a->pose(), b->pose());
            curves = bundling.appendCurves(ends, pairs, centres, curvePoints, chosen);
            bundling.collectRopes(pairs, centres, a, b, ropes);
        } else {
            curves = LinkCurves::appendPairCurves(ends, curvePoints, chosen);
        }
        if (merged.any())
            drawMergedStrips(curvePoints, merged.rows);
        else
            drawCurveStrips(curvePoints.data(), curves);
        linksDrawn += static_cast<int>(pairs.size());
        curvesDrawn += curves;
    }
    curveScratch.clear();
    // A sample of the links while a plane moves says nothing of which items are linked.
    if (!moving)
        tellLinkedItems(&chainPairs);
    // A colour array leaves the current colour undefined; later passes expect white.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void SceneLinks::cutCorners(int i, int j)
{
    const Point3& p = curvePoints[static_cast<std::size_t>(i)];
    const Point3& q = curvePoints[static_cast<std::size_t>(j)];
    curveScratch.push_back(LinkCurves::cutNear(p, q));
    curveScratch.push_back(LinkCurves::cutFar(p, q));
}

// The links of a still scene as a kept picture. The links are the first thing a frame draws
// after the clear, with depth writes on; the planes then blend over them back to front, tested
// against their depth, and carry their handles in their own pictures. So a frame whose links
// would be drawn exactly as before can copy the colour and depth they left and draw the planes
// over it as usual: the same pixels, without rasterising a curve.

KeptLinksKey SceneLinks::keptLinksKey()
{
    KeptLinksKey key;
    glGetIntegerv(GL_VIEWPORT, key.viewport.data());
    glGetFloatv(GL_PROJECTION_MATRIX, key.projection.data());
    key.modelview = (viewCamera ? *viewCamera : Camera()).viewMatrix();
    key.planeSet = planeSet;
    key.poses.reserve(linkRecords.size() * 5);
    for (const LinkRecord& record : linkRecords) {
        const PlanePose pose = record.plane ? record.plane->pose() : PlanePose{};
        key.poses.insert(key.poses.end(), {pose.x, pose.y, pose.z, pose.rotX, pose.rotY});
    }
    findHighlight();
    key.highlightRecord = highlightRecord;
    key.highlightItem = highlightItem;
    key.rowCount = linkRowCount;
    key.pickVersion = pick.version();
    key.bundleVersion = bundleChanges;
    key.moving = planeMoving() || thinOnce;
    key.movingBudget = movingLinkBudget;
    key.mergedCurveBudget = mergedCurveBudget;
    return key;
}

void SceneLinks::drawLinksOrKept()
{
    if (!keepLinks || !KeptFrame::possible()) {
        keptLinks.forget();
        drawLinks();
        return;
    }
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const KeptLinksKey key = keptLinksKey();
    if (keptLinks.restore(key, static_cast<GLuint>(target))) {
        buildLinkChain();
        linksDrawn = keptLinks.links();
        curvesDrawn = keptLinks.curves();
        linksThinned = false;
        // the state drawing them leaves behind
        enterLinkState(viewCamera);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    drawLinks();
    // A moving scene draws other links next frame; a scene without links has nothing to keep.
    if (key.moving || linksDrawn == 0 ||
        !keptLinks.keep(key, static_cast<GLuint>(target), linksDrawn, curvesDrawn))
        keptLinks.forget();
}
