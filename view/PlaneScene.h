#pragma once

#include "links/LinkTypes.h"
#include "picture/LinkPicture.h"
#include "planes/Point3.h"
#include "view/SceneTypes.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class DataTable;
class GLWidget;
class planeBar;
class planeBase;
class planeMap;
class planePie;

// The model of the 3D scene: the planes of the three kinds, the back-to-front draw order, the
// link records, and the flags through which a frame tells the view what happened.
//
// Adding and removing planes creates and deletes OpenGL objects: the view's context must be
// current.
class PlaneScene
{
public:
    PlaneScene();
    ~PlaneScene();
    PlaneScene(const PlaneScene&) = delete;
    PlaneScene& operator=(const PlaneScene&) = delete;

    // Link fields, first as in every scene.
    int highlightRecord = 0;
    int highlightItem = 0;
    int linkRowCount = 0;
    std::vector<LinkRecord> linkRecords;
    std::vector<planeBase*> linkChain;
    std::vector<Point3> curvePoints;
    std::vector<Point3> curveScratch;

    GLWidget* view = nullptr;
    bool visibilityChanged = false;
    int animatingKind = 0;
    int sceneState = 3; // DisplayMode of the scene as a whole
    int targetMode = 0;
    int animatingIndex = 0;
    bool planeRemoved = false;
    std::vector<DrawOrderEntry> drawOrder;
    std::vector<planeMap*> mapPlanes;
    std::vector<planeBar*> barPlanes;
    std::vector<planePie*> piePlanes;
    int removedIndex = 0;
    int removedKind = 0;

    // Every removal by a delete icon since the view last looked, oldest first. The view emits
    // one notification per entry, so the panel hears of each removal even when several happen
    // in one frame; removedKind/removedIndex name the last of them.
    std::deque<DrawOrderEntry> pendingRemovals;

    void setView(GLWidget* v) { view = v; }

    // Lifecycle and draw order.
    void addPlane(int kind, const std::shared_ptr<const DataTable>& table, std::vector<int> columns,
                  int posX, int posY, int posZ, int rotX, int rotY);
    // The steps of addPlane after the plane was created: data, placement, list, links, draw
    // order. `plane` must be of the kind's class (planeMap, planeBar or planePie, or derived);
    // the scene takes it over.
    void adoptPlane(planeBase* plane, int kind, const std::shared_ptr<const DataTable>& table,
                    std::vector<int> columns, int posX, int posY, int posZ, int rotX, int rotY);
    void removePlane(int kind, int index);
    void animateToFlat(int kind, int index);
    void animateToSpatial(int kind, int index);
    void insertIntoDrawOrder(int kind);
    void removeFromDrawOrder(int kind, int index);
    void sortDrawOrderStep();

    // The plane of a kind and index, or null.
    planeBase* plane(int kind, int index) const;
    planeBase* plane(const DrawOrderEntry& entry) const { return plane(entry.kind, entry.index); }
    int planeCount() const;
    // Every plane: maps, then bar charts, then pies, each in list order.
    std::vector<planeBase*> allPlanes() const;

    // One frame.
    void renderFrame(float dt);
    // True when the next frame would differ from the last one even with no input: a plane is
    // flying, the scene's move is not wound up, or a notification waits for the view.
    bool wantsFrame() const;

    // Links.
    void addLinkRecord(planeBase* plane, int kind, const DataTable* table,
                       std::vector<int> columns);
    void removeLinkRecord(planeBase* plane);
    void findHighlight();
    int farthestPlane() const;
    void buildLinkChain();
    std::vector<LinkPair> linkPairs(planeBase* a, planeBase* b) const;
    void drawLinks();
    void cutCorners(int i, int j);
    // Links drawn in the last frame; lets tests see the links narrow.
    int linksDrawn = 0;
    // While a plane is dragged or flies, at most this many links are drawn between two
    // neighbouring planes, spread evenly over the rows; all of them once every plane is still.
    std::size_t movingLinkBudget = 1000;
    // True while a plane is being dragged by a handle or is flying.
    bool planeMoving() const;
    // The last frame drew a sample of the links because a plane moved. A plane can come to rest
    // inside that very frame (a flight lands as it is drawn), so the scene then wants one more.
    bool linksThinned = false;

    // The links of a still scene, kept as a picture: a frame in which nothing the links depend
    // on changed (a handle lighting up, an expose) copies it instead of drawing every curve.
    // Off, every frame draws them.
    bool keepLinkPicture = true;
    LinkPicture linkPicture;
    // Changes with every plane added or removed. The kept links trust it for everything about
    // the planes but their poses: whatever changes a linked plane's items or link entries
    // otherwise must change it too.
    std::uint64_t planeSet = 0;
    // What the links would be drawn under now, in the bound framebuffer's viewport.
    LinkPictureKey linkPictureKey();
    // The links of this frame: copied from the kept picture when its key is that of now, drawn
    // otherwise, and kept when the scene is still.
    void drawLinksOrKept();

    // Input.
    void press(float x, float y);
    // What a click at (x, y) would highlight, with nothing changed; kind 0 off every plane.
    SceneItem itemUnder(float x, float y);
    // Nothing is moving, waiting to be removed or waiting to be redrawn.
    bool isSettled() const;
    void navigateBegin();
    void navigateEnd();
    void release();
    void navigatePress(float x, float y, int button);
    void navigateDrag(float x, float y);

    // Tells the view that the scene changed and wants a frame.
    void changed();
};
