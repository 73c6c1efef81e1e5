#pragma once

#include "common/Point3.h"
#include "common/SceneTypes.h"
#include "links/SceneLinks.h"
#include "planes/PlaneHost.h"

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
// links between the planes (SceneLinks), and the flags through which a frame tells the view
// what happened.
//
// Adding and removing planes creates and deletes OpenGL objects: the view's context must be
// current.
class PlaneScene : public SceneLinks, public PlaneHost
{
public:
    PlaneScene();
    ~PlaneScene() override;
    PlaneScene(const PlaneScene&) = delete;
    PlaneScene& operator=(const PlaneScene&) = delete;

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
    void sortDrawOrderStep() override;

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
