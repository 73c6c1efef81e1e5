#pragma once

#include "app/PlaneRecord.h"
#include "common/Point3.h"
#include "common/SceneTypes.h"
#include "planes/PlaneGeometry.h"
#include "planes/PlaneStyle.h"

#include <vector>

class Window;
struct SceneMoment;

// What undo and redo do to the window's scene and panel: each change made again or taken back
// as the panel's own commands make it, so the plane lists, the lock while a plane is flat and
// the status line stay in step with the scene.
class SceneEditor
{
public:
    explicit SceneEditor(Window& w) : window(w) {}

    // Builds the plane of `record` again where it stood, listed under its entry; flown flat
    // again when it was flat.
    void insertPlane(const PlaneRecord& record);
    // Removes plane `index` of `kind` as its tab's "remove" does; what it was, entry included.
    PlaneRecord removePlane(int kind, int index);
    // Plane `index` of `kind` built again with `style`, where it stands.
    void restyle(int kind, int index, const PlaneStyle& style);
    // Puts the plane at `pose` in space, and the draw order as it was with it there.
    void place(int kind, int index, const PlanePose& pose,
               const std::vector<DrawOrderEntry>& drawOrder);
    // Flies the plane flat, or back, as its tab's 2D/3D button does.
    void fly(int kind, int index, bool flat);
    // The highlights and the rows picked at once of `moment`.
    void setPick(const SceneMoment& moment);
    // Bundles the links by `column` (-1: none), the load tab's chooser showing it.
    void setBundle(int column);
    // The position the plane tabs propose for the next plane.
    void propose(const Point3& proposal);

private:
    Window& window;
};
