#pragma once

#include "common/SceneTypes.h"
#include "links/SceneLinks.h"
#include "planes/PlaneStyle.h"
#include "view/SceneBrush.h"
#include "view/SceneInput.h"
#include "view/ScenePlanes.h"

#include <deque>
#include <memory>
#include <vector>

class DataTable;
class GLWidget;

// The model of the 3D scene and the view's one door to it. Its jobs are classes of their own:
// the planes and their draw order (ScenePlanes), the links between them (SceneLinks) and input
// (SceneInput). The scene itself adds and removes planes through all of them, and runs the
// render pass: each frame it carries out delete requests, draws links and planes, and follows
// a plane's flight between space and the flat view, raising the flags through which a frame
// tells the view what happened.
//
// Adding and removing planes creates and deletes OpenGL objects: the view's context must be
// current.
class PlaneScene : public SceneLinks, public ScenePlanes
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
    int removedIndex = 0;
    int removedKind = 0;

    // Every removal by a delete icon since the view last looked, oldest first. The view emits
    // one notification per entry, so the panel hears of each removal even when several happen
    // in one frame; removedKind/removedIndex name the last of them.
    std::deque<DrawOrderEntry> pendingRemovals;

    void setView(GLWidget* v);
    // After the camera moved or the view changed its shape: the flat plane stands in front of
    // the camera again; after the camera moved, the draw order is back to front as it sees it.
    void followView(bool cameraMoved);

    // Lifecycle.
    void addPlane(int kind, const std::shared_ptr<const DataTable>& table, std::vector<int> columns,
                  int posX, int posY, int posZ, int rotX, int rotY,
                  const PlaneStyle& style = PlaneStyle());
    // The steps of addPlane after the plane was created: data, placement, list, links, draw
    // order. `plane` must be of the kind's class (planeMap, planeBar or planePie, or derived);
    // the scene takes it over.
    void adoptPlane(planeBase* plane, int kind, const std::shared_ptr<const DataTable>& table,
                    std::vector<int> columns, int posX, int posY, int posZ, int rotX, int rotY,
                    const PlaneStyle& style = PlaneStyle());
    void removePlane(int kind, int index);
    // Puts the plane just added as the last of `kind` where a removed plane stood: at `index`
    // in its kind's list, at `record` among the link records (the order the links are chained
    // in) and at `position` in the draw order.
    void reinstate(int kind, int index, int record, int position);
    void animateToFlat(int kind, int index);
    void animateToSpatial(int kind, int index);

    // One frame.
    void renderFrame(float dt);
    // True when the next frame would differ from the last one even with no input: a plane is
    // flying, the scene's move is not wound up, or a notification waits for the view.
    bool wantsFrame() const;
    // Nothing is moving, waiting to be removed or waiting to be redrawn.
    bool isSettled() const;

    // Input, each followed by a frame.
    void press(float x, float y);
    // What a click at (x, y) would highlight, with nothing changed; kind 0 off every plane.
    SceneItem itemUnder(float x, float y) { return input.itemUnder(x, y); }
    void navigateBegin();
    void navigateEnd();
    void release();
    void navigatePress(float x, float y, int button);
    void navigateDrag(float x, float y);

    // Picking many rows at once (brushing), each followed by a frame: a press, drag and release
    // with Shift held; clearing the pick (Esc); the pick of a view file. A plain press clears
    // the pick first.
    void brushPress(float x, float y);
    void brushDrag(float x, float y);
    void brushRelease();
    bool brushActive() const { return brush.active(); }
    bool clearPick();
    void setPick(std::vector<int> rows);
    // The rope of bundled links under the mouse where no item is, or -1; an index into ropes.
    int ropeUnder(float x, float y);
    const SceneBrush& brushing() const { return brush; }

    // Tells the view that the scene changed and wants a frame.
    void changed();

private:
    SceneInput input{*this};
    SceneBrush brush{*this, *this};
};
