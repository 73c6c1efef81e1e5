#pragma once

#include "common/Point3.h"
#include "planes/Camera.h"
#include "planes/PlaneGeometry.h"
#include "planes/PlaneIcon.h"
#include "planes/PlaneStyle.h"

#include <array>
#include <memory>
#include <vector>

class DataTable;
class PlaneHost;
class PlaneViewport;

// The common part of every chart plane: a 4 x 3 rectangle in the scene showing its own
// 1024 x 768 render target, with placement, icons, item anchors and the flags through which the
// scene, the animation and the interaction code talk to it.
//
// Construction and destruction make OpenGL calls: the view's context must be current.
class planeBase
{
public:
    planeBase();
    virtual ~planeBase();
    planeBase(const planeBase&) = delete;
    planeBase& operator=(const planeBase&) = delete;

    virtual void init() {}
    // Takes what the chart needs from the table and sets up the items' anchors. The
    // table is an immutable snapshot shared with the view and the other planes; a plane that
    // reads it later keeps the pointer, never a copy.
    virtual void setData(std::vector<int> columns, const std::shared_ptr<const DataTable>& table);
    // Draws the chart in plane units into the bound render target.
    virtual void drawContent() = 0;
    // Sets `highlighted` to the item at (u, v), or -1.
    virtual void hitTest(float u, float v) = 0;
    // The item at (u, v), or -1, without touching `highlighted`; what hitTest highlights.
    virtual int itemAt(float u, float v) const;
    // How many items the plane has, and each one's anchor in plane units. A map and a bar chart
    // work their anchors out from the table when asked, as they have one per row; other planes
    // keep theirs in itemPoints.
    virtual int itemCount() const;
    virtual Point3 itemPoint(int item) const;
    // Every anchor, in item order.
    virtual std::vector<Point3> anchors() const;

    void attachData(std::vector<int> columns, const std::shared_ptr<const DataTable>& table,
                    PlaneViewport* view);
    void setPosition(float x, float y, float z);
    void setRotation(float rotXDegrees, float rotYDegrees);

    PlanePose pose() const { return {posX, posY, posZ, rotX, rotY}; }
    void setPose(const PlanePose& p);
    Point3 centerInWorld() const;
    // The four corners in the world of a plane standing at `at`.
    static std::vector<Point3> corners(const PlanePose& at);
    float centerDepth() const;
    // World position of an item's anchor; (-1, -1, -1) with a message for an unknown item.
    Point3 itemInWorld(int item) const;

    void drawDepthQuad();
    // The camera the plane is seen through: the view's, or the opening one without a view.
    const Camera& camera() const;
    // Loads the camera's transform as the modelview matrix: what world coordinates are drawn
    // under.
    void loadViewMatrix() const;
    // The pose of the flat view in front of the camera, fitted to the view's shape; the
    // pose2D the plane was made with when it has no view.
    PlanePose flatPose() const;
    // After the camera moved or the view changed its shape: a flat plane stands at the new
    // flat pose, and a plane flying there heads for it.
    void followView();

    // Per-frame drawing and the 2D/3D animation.
    void render(float dt);
    void animate(float dt);
    void animateTo2D();
    void animateTo3D();
    void drawIcons();

    // Picking.
    void toPlaneCoords(float& x, float& y);
    bool pickItem(float x, float y);
    // Whether the mouse at view pixel (x, y) is on this plane, and where in plane units.
    bool locate(float x, float y, float& u, float& v);
    void clearHighlight();
    // Where the view ray through mouse (x, y) meets this plane's surface, extended past its
    // edges, in plane units; false when it does not.
    bool surfaceAt(float x, float y, float& u, float& v) const;
    // The items inside the plane-unit box from (u0, v0) to (u1, v1) (corners in any order),
    // ascending: by default those whose anchor lies in it.
    virtual std::vector<int> itemsIn(float u0, float v0, float u1, float v1) const;
    // True when itemsIn gives the items whose anchor lies in the box, as it does by default.
    virtual bool itemsInByAnchor() const { return true; }
    // The items lit by the scene's pick of many rows; marks the plane for a redraw when they
    // changed.
    void setPicked(std::vector<int> items);
    bool isPicked(int item) const;
    // The items the scene's links end at now, for a plane that draws something only for them
    // (wantsLinkedItems); marks the plane for a redraw when they changed.
    virtual bool wantsLinkedItems() const { return false; }
    void setLinked(std::vector<int> items);
    bool isLinked(int item) const;

    // Navigation.
    void showIcons();
    void hideIcons();
    void clearDragMode();
    bool press(float x, float y, int button);
    void drag(float x, float y);
    // The turning and moving handles are offered only while the plane stands in space or is on
    // its way back there.
    bool placementHandlesOffered() const;

    bool needsRedraw = true;
    int kind = 0; // PlaneKind
    bool deleteRequested = false;
    PlaneHost* scene = nullptr;
    bool targetReady = false;
    bool hasData = false;
    float posX = 0.0f;
    float posY = 0.0f;
    float posZ = 0.0f;
    float rotX = 0.0f;
    float rotY = 0.0f;
    float lastMouseX = 0.0f;
    float lastMouseY = 0.0f;
    PlanePose pose3D;
    PlanePose pose2D{2.0f, 1.5f, -2.6f, 0.0f, 0.0f};
    int dragMode = 0; // DragMode
    std::array<PlaneIcon, 5> icons;
    unsigned int framebuffer = 0;
    unsigned int texture = 0;
    bool goingTo2D = false;
    bool goingTo3D = false;
    int displayMode = 3; // DisplayMode
    float animationSpeed = 5.0f;
    float alpha3D = 0.7f;
    float alpha = 0.7f;
    PlaneViewport* view = nullptr;
    // The anchors of a plane that keeps them (see itemPoint).
    std::vector<Point3> itemPoints;
    int highlighted = -1;
    // The items that stand for rows picked at once (brushing), ascending; empty without a pick.
    // Drawn like the highlighted item.
    std::vector<int> picked;
    // The items the links end at, ascending; kept only while wantsLinkedItems().
    std::vector<int> linked;
    // What the plane's request chose beyond its columns; set before setData, which reads it.
    PlaneStyle style;

    // How often drawContent ran; lets tests and benchmarks see that still planes are not redrawn.
    int contentDraws = 0;

private:
    void createRenderTarget();
    // The plane's 4 x 3 rectangle at its place, with texture coordinates over the whole plane.
    void drawRectangle() const;
};
