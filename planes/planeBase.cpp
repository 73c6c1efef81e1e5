#include "common/OpenGL.h"

#include "planes/planeBase.h"

#include "common/Diagnostics.h"
#include "common/SceneTypes.h"
#include "planes/FlatView.h"
#include "planes/GLCapabilities.h"
#include "planes/Handles.h"
#include "planes/PlaneHost.h"
#include "planes/PlaneViewport.h"
#include "planes/PoseAnimation.h"
#include "planes/TexturedQuad.h"
#include "planes/Unprojection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Entry i is loaded into icons[i], which the other methods index by Handles::Book, Handles::Garage
// and so on, so the table order must match those constants.
struct IconPlacement
{
    const char* path;
    int pixelX;
    int pixelY;
};

// Book and garage are the turning grips along the left and bottom edges, drag the move handle
// in the centre, delete and zoom sit in the top-right corner.
constexpr IconPlacement iconPlacements[5] = {
    {"nav/book.tga", 0, 0},       {"nav/garage.tga", 0, 0},   {"nav/drag.tga", 384, 256},
    {"nav/delete.tga", 950, 700}, {"nav/zoom.tga", 890, 700},
};

} // namespace

planeBase::planeBase()
{
    // Each icon receives the address of this plane's needsRedraw, which ties the icons to this
    // object's place in memory.
    for (int i = 0; i < 5; ++i)
        icons[i].loadImage(&needsRedraw, iconPlacements[i].path, iconPlacements[i].pixelX,
                           iconPlacements[i].pixelY);
    createRenderTarget();
}

planeBase::~planeBase()
{
    if (texture != 0)
        glDeleteTextures(1, &texture);
    // The entry point is a pointer that can be null without framebuffer support, hence the second
    // test.
    if (framebuffer != 0 && glDeleteFramebuffers)
        glDeleteFramebuffers(1, &framebuffer);
    // The icons delete their textures as the array goes, last icon first.
}

// Runs once from the constructor. The early return leaves targetReady false, which turns render
// into a no-op.
void planeBase::createRenderTarget()
{
    // The framebuffer-object entry points are there with OpenGL 3.0 or ARB_framebuffer_object.
    if (!GLCapabilities::current().framebufferObjects) {
        Diagnostics::out("\nFramebuffer Objects nicht verfuegbar");
        return;
    }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // This filter reads the smaller mipmap levels, and a texture lacking them counts as
    // incomplete, so the levels are generated as soon as storage exists.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Null data allocates the storage without filling it. The viewport set in render has to match
    // this size.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1024, 768, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);

    // The window's framebuffer need not be number 0, so the current binding is read and put back.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    targetReady = true;
}

void planeBase::setData(std::vector<int>, const std::shared_ptr<const DataTable>&) {}

int planeBase::itemAt(float, float) const
{
    return -1;
}

// The view is stored before setData so that an override can use it, and hasData is set last. A
// null view is allowed: the picking methods then assume 1024 x 768 at ratio 1.
void planeBase::attachData(std::vector<int> columns, const std::shared_ptr<const DataTable>& table,
                           PlaneViewport* v)
{
    view = v;
    setData(std::move(columns), table);
    hasData = true;
}

void planeBase::setPosition(float x, float y, float z)
{
    posX = x;
    posY = y;
    posZ = z;
}

void planeBase::setRotation(float rotXDegrees, float rotYDegrees)
{
    rotX = rotXDegrees;
    rotY = rotYDegrees;
}

void planeBase::setPose(const PlanePose& p)
{
    posX = p.x;
    posY = p.y;
    posZ = p.z;
    rotX = p.rotX;
    rotY = p.rotY;
}

Point3 planeBase::centerInWorld() const
{
    return PlaneGeometry::centerInWorld(pose());
}

float planeBase::centerDepth() const
{
    // back to front as the camera sees it
    return camera().toEye(centerInWorld()).z;
}

const Camera& planeBase::camera() const
{
    static const Camera opening;
    return view ? view->camera() : opening;
}

void planeBase::loadViewMatrix() const
{
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(camera().viewMatrix().data());
}

PlanePose planeBase::flatPose() const
{
    if (!view || view->logicalHeight() <= 0)
        return pose2D;
    const float aspect =
        static_cast<float>(view->logicalWidth()) / static_cast<float>(view->logicalHeight());
    PlanePose flat = camera().facing(FlatView::eyePosition(aspect));
    // the short way round from where the plane is turned now
    flat.rotY = rotY + std::remainder(flat.rotY - rotY, 360.0f);
    return flat;
}

void planeBase::followView()
{
    if (displayMode == DisplayMode::Flat && !goingTo3D) {
        pose2D = flatPose();
        setPose(pose2D);
    } else if (goingTo2D) {
        pose2D = flatPose();
    }
}

int planeBase::itemCount() const
{
    return static_cast<int>(itemPoints.size());
}

Point3 planeBase::itemPoint(int item) const
{
    if (item < 0 || item >= static_cast<int>(itemPoints.size()))
        return {};
    return itemPoints[static_cast<size_t>(item)];
}

std::vector<Point3> planeBase::anchors() const
{
    return itemPoints;
}

// The range check uses the virtual itemCount and itemPoint, so it also holds for planes that keep
// their items outside itemPoints, as planeBar does.
Point3 planeBase::itemInWorld(int item) const
{
    if (item < 0 || item >= itemCount()) {
        Diagnostics::out("\nError: point not found!");
        return {-1.0f, -1.0f, -1.0f};
    }
    const Point3 p = itemPoint(item);
    return PlaneGeometry::localToWorld(pose(), PlaneGeometry::planeUnitsToLocal(p.x, p.y));
}

void planeBase::drawDepthQuad()
{
    glColor4f(1.0f, 0.0f, 0.0f, 0.0f);
    drawRectangle();
}

void planeBase::drawRectangle() const
{
    loadViewMatrix();
    glTranslatef(posX, posY, posZ);
    glRotatef(rotY, 0.0f, 1.0f, 0.0f);
    glRotatef(rotX, 1.0f, 0.0f, 0.0f);
    TexturedQuad::draw(-4.0f, -3.0f, 0.0f, 0.0f);
}

// A plane's work in each frame: its 2D/3D flight, its texture when something changed, and its
// textured rectangle in the scene.

void planeBase::render(float dt)
{
    if (!targetReady || !hasData)
        return;
    animate(dt);

    if (needsRedraw) {
        // Cleared before drawing, so a request raised while the content is drawn survives to the
        // next frame.
        needsRedraw = false;
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        // The view's framebuffer is the one bound while the scene draws.
        GLint windowFramebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &windowFramebuffer);

        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClearColor(0.5f, 0.5f, 0.55f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);

        // The scene's projection is pushed because the rectangle below and later picking need it
        // again. The modelview is not saved, since drawRectangle loads its own.
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // Content is drawn in plane units from 0 to 1 on both axes: x = 0.5 lands at texture pixel
        // 512, y = 0.5 at 384.
        gluOrtho2D(0.0, 1.0, 0.0, 1.0);
        glViewport(0, 0, 1024, 768);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        drawContent();
        ++contentDraws;

        // Content may leave its own matrix and colour behind, so both are reset. Icons come last
        // to lie over the content.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        drawIcons();

        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(windowFramebuffer));
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);

        // Painting changed only the largest level; without this a plane seen small would still
        // show its old picture.
        glBindTexture(GL_TEXTURE_2D, texture);
        glGenerateMipmap(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // With the default modulate mode this alpha fades the whole picture.
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    drawRectangle();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void planeBase::animate(float dt)
{
    // The pose is changed in a copy and written back even on the step that ends the flight. At
    // most one of the two flags is set, because animateTo2D and animateTo3D each clear the other.
    if (goingTo2D) {
        PlanePose p = pose();
        if (PoseAnimation::step(p, alpha, pose3D, pose2D, 1.0f, dt, animationSpeed)) {
            goingTo2D = false;
            displayMode = DisplayMode::Flat;
        }
        setPose(p);
        if (scene)
            scene->sortDrawOrderStep();
    }
    if (goingTo3D) {
        PlanePose p = pose();
        if (PoseAnimation::step(p, alpha, pose2D, pose3D, alpha3D, dt, animationSpeed)) {
            goingTo3D = false;
            displayMode = DisplayMode::Spatial;
        }
        setPose(p);
        if (scene)
            scene->sortDrawOrderStep();
    }
}

void planeBase::animateTo2D()
{
    if (displayMode == DisplayMode::Spatial)
        pose3D = pose();
    pose2D = flatPose();
    displayMode = DisplayMode::Animating;
    goingTo3D = false;
    goingTo2D = true;
}

void planeBase::animateTo3D()
{
    displayMode = DisplayMode::Animating;
    goingTo3D = true;
    goingTo2D = false;
}

void planeBase::drawIcons()
{
    for (PlaneIcon& icon : icons)
        icon.draw();
}

// Picking by the depth buffer: the render pass leaves every plane's surface in it, so the depth
// under the mouse gives the 3D point the user clicked.

void planeBase::toPlaneCoords(float& x, float& y)
{
    const float width = view ? static_cast<float>(view->logicalWidth()) : 1024.0f;
    const float height = view ? static_cast<float>(view->logicalHeight()) : 768.0f;
    // Mouse positions are logical pixels; the depth buffer has device pixels.
    const double ratio = view ? view->pixelRatio() : 1.0;
    const int pixelWidth = view ? view->pixelWidth() : 1024;
    const int pixelHeight = view ? view->pixelHeight() : 768;
    const int column = std::clamp(static_cast<int>(std::floor(x * ratio)), 0, pixelWidth - 1);
    const int row =
        std::clamp(pixelHeight - 1 - static_cast<int>(std::floor(y * ratio)), 0, pixelHeight - 1);

    GLfloat depth = 1.0f;
    glReadPixels(column, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);

    const Point3 eye = Unprojection::toEye(x, y, depth, width, height, projection);
    const Point3 local = PlaneGeometry::worldToLocal(pose(), camera().toWorld(eye));
    if (!(std::fabs(local.z) <= 0.05f)) {
        x = -1.0f;
        y = -1.0f;
        return;
    }
    const Point3 units = PlaneGeometry::localToPlaneUnits(local);
    x = units.x;
    y = units.y;
}

bool planeBase::locate(float x, float y, float& u, float& v)
{
    u = x;
    v = y;
    toPlaneCoords(u, v);
    return Handles::onPlane(u, v);
}

// A hit repaints even if the same item is found again; a miss repaints only if there was a
// highlight to remove.
bool planeBase::pickItem(float x, float y)
{
    float u = 0.0f;
    float v = 0.0f;
    if (locate(x, y, u, v)) {
        needsRedraw = true;
        hitTest(u, v);
        return true;
    }
    clearHighlight();
    return false;
}

bool planeBase::surfaceAt(float x, float y, float& u, float& v) const
{
    const float width = view ? static_cast<float>(view->logicalWidth()) : 1024.0f;
    const float height = view ? static_cast<float>(view->logicalHeight()) : 768.0f;
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    return Unprojection::onPlane(x, y, width, height, projection, camera(), pose(), u, v);
}

// The corners may come in either order and the edges count as inside. A NaN coordinate fails the
// comparisons and drops the point. Indices come out ascending, as isPicked needs them.
std::vector<int> planeBase::itemsIn(float u0, float v0, float u1, float v1) const
{
    const float left = std::min(u0, u1);
    const float right = std::max(u0, u1);
    const float bottom = std::min(v0, v1);
    const float top = std::max(v0, v1);
    std::vector<int> items;
    const std::vector<Point3> points = anchors();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point3& p = points[i];
        if (left <= p.x && p.x <= right && bottom <= p.y && p.y <= top)
            items.push_back(static_cast<int>(i));
    }
    return items;
}

// The list must be sorted ascending, because isPicked searches it by halving. An unchanged list
// costs no repaint.
void planeBase::setPicked(std::vector<int> items)
{
    if (items == picked)
        return;
    picked = std::move(items);
    needsRedraw = true;
}

bool planeBase::isPicked(int item) const
{
    return std::binary_search(picked.begin(), picked.end(), item);
}

void planeBase::setLinked(std::vector<int> items)
{
    if (items == linked)
        return;
    linked = std::move(items);
    needsRedraw = true;
}

bool planeBase::isLinked(int item) const
{
    return std::binary_search(linked.begin(), linked.end(), item);
}

void planeBase::clearHighlight()
{
    if (highlighted == -1)
        return;
    highlighted = -1;
    needsRedraw = true;
}

// Navigate mode: while Control is held, a plane shows its handles, and presses and drags turn,
// move, fly or delete it.

std::vector<Point3> planeBase::corners(const PlanePose& at)
{
    return {PlaneGeometry::localToWorld(at, {-4.0f, -3.0f, 0.0f}),
            PlaneGeometry::localToWorld(at, {0.0f, -3.0f, 0.0f}),
            PlaneGeometry::localToWorld(at, {0.0f, 0.0f, 0.0f}),
            PlaneGeometry::localToWorld(at, {-4.0f, 0.0f, 0.0f})};
}

bool planeBase::placementHandlesOffered() const
{
    // During a flight the mode is Animating in both directions, so the flag is needed to withhold
    // the handles on the way to 2D.
    return displayMode != DisplayMode::Flat && !goingTo2D;
}

// On a flat plane the three placement icons keep their state; only delete and zoom are switched
// on.
void planeBase::showIcons()
{
    if (placementHandlesOffered()) {
        icons[Handles::Book].setState(IconState::Shown);
        icons[Handles::Garage].setState(IconState::Shown);
        icons[Handles::Drag].setState(IconState::Shown);
    }
    icons[Handles::Delete].setState(IconState::Shown);
    icons[Handles::Zoom].setState(IconState::Shown);
    needsRedraw = true;
}

void planeBase::hideIcons()
{
    for (PlaneIcon& icon : icons)
        icon.setState(IconState::Hidden);
    needsRedraw = true;
}

// press chooses a mode but does not reset an earlier one, so a drag lasts until this is called.
void planeBase::clearDragMode()
{
    dragMode = DragMode::None;
}

bool planeBase::press(float x, float y, int button)
{
    // Stored even when the press misses, so the next drag measures its step from here.
    lastMouseX = x;
    lastMouseY = y;
    float u = x;
    float v = y;
    toPlaneCoords(u, v);
    if (!Handles::onPlane(u, v))
        return false;
    // The edges are tested first and return at once, so where areas overlap the left edge wins,
    // then the bottom edge.
    if (Handles::inLeftEdge(u, v)) {
        dragMode = DragMode::TurnY;
        return true;
    }
    if (Handles::inBottomEdge(u, v)) {
        dragMode = DragMode::TurnX;
        return true;
    }
    if (Handles::inCentre(u, v))
        dragMode = button == 0 ? DragMode::MoveXY : DragMode::MoveZ;
    if (Handles::inZoom(u, v)) {
        // In mid-flight neither branch applies, so a second press on zoom does not reverse the
        // flight.
        if (displayMode == DisplayMode::Spatial) {
            icons[Handles::Book].setState(IconState::Hidden);
            icons[Handles::Garage].setState(IconState::Hidden);
            icons[Handles::Drag].setState(IconState::Hidden);
            animateTo2D();
        } else if (displayMode == DisplayMode::Flat) {
            icons[Handles::Book].setState(IconState::Shown);
            icons[Handles::Garage].setState(IconState::Shown);
            icons[Handles::Drag].setState(IconState::Shown);
            animateTo3D();
        }
        icons[Handles::Zoom].setState(IconState::Shown);
        icons[Handles::Delete].setState(IconState::Shown);
        needsRedraw = true;
    }
    // Only a request is left here, so the plane is not destroyed while its own method is running.
    if (Handles::inDelete(u, v))
        deleteRequested = true;
    return true;
}

void planeBase::drag(float x, float y)
{
    const float dx = x - lastMouseX;
    const float dy = y - lastMouseY;
    lastMouseX = x;
    lastMouseY = y;

    if (dragMode == DragMode::None) {
        // Only the net change of each icon counts, so hovering over a handle redraws the
        // texture once rather than on every mouse step.
        float u = x;
        float v = y;
        toPlaneCoords(u, v);
        std::array<int, 5> current;
        for (std::size_t i = 0; i < icons.size(); ++i)
            current[i] = icons[i].state;
        const std::array<int, 5> wanted =
            Handles::hoverStates(current, u, v, placementHandlesOffered());
        for (std::size_t i = 0; i < icons.size(); ++i)
            icons[i].setState(wanted[i]);
        return;
    }

    // Moves follow the mouse across the view and in depth as the camera sees them: the pose's
    // position is taken to eye space for the step and back.
    const Camera& seen = camera();
    const Point3 origin = seen.toEye({posX, posY, posZ});
    PlanePose p{origin.x, origin.y, origin.z, rotX, rotY};
    const bool reorder = Handles::applyDrag(p, dragMode, dx, dy);
    if (dragMode == DragMode::TurnX || dragMode == DragMode::TurnY) {
        rotX = p.rotX;
        rotY = p.rotY;
    } else {
        const Point3 moved = seen.toWorld({p.x, p.y, p.z});
        PlanePose candidate{moved.x, moved.y, moved.z, rotX, rotY};
        // A move in depth stops at the near limit: the plane is never cut by the near plane nor
        // carried behind the eye, where it could not be grabbed again.
        if (dragMode != DragMode::MoveZ ||
            seen.nearestDepth(corners(candidate)) >=
                std::min(Camera::nearLimit, seen.nearestDepth(corners(pose()))))
            setPose(candidate);
    }
    if (reorder && scene)
        scene->sortDrawOrderStep();
}
