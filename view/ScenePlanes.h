#pragma once

#include "common/SceneTypes.h"
#include "planes/PlaneHost.h"

#include <map>
#include <vector>

class planeBar;
class planeBase;
class planeMap;
class planePie;

// The planes of a scene and their back-to-front draw order. A plane is named by its kind and its
// index in its kind's list; removing one moves the later planes of its kind one index down, in
// the lists and in the draw order alike. Owns the planes: deleting a plane deletes OpenGL
// objects, so the view's context must be current.
class ScenePlanes : public PlaneHost
{
public:
    ScenePlanes() = default;
    ~ScenePlanes() override;
    ScenePlanes(const ScenePlanes&) = delete;
    ScenePlanes& operator=(const ScenePlanes&) = delete;

    std::vector<DrawOrderEntry> drawOrder;
    std::vector<planeMap*> mapPlanes;
    std::vector<planeBar*> barPlanes;
    std::vector<planePie*> piePlanes;

    // The plane of a kind and index, or null.
    planeBase* plane(int kind, int index) const;
    planeBase* plane(const DrawOrderEntry& entry) const { return plane(entry.kind, entry.index); }
    int planeCount() const;
    // How many planes of `kind` there are.
    int count(int kind) const;
    // Every plane, kind by kind in the order of the kinds' table, each kind in list order.
    std::vector<planeBase*> allPlanes() const;

    // Sorts the last plane of `kind` into the draw order by its depth.
    void insertIntoDrawOrder(int kind);
    void removeFromDrawOrder(int kind, int index);
    // Moves the last plane of `kind` to `index` in its kind's list, the later ones one index up,
    // and its entry to `position` in the draw order (the end when past it): where a plane that
    // was taken out stood, when it is built again.
    void moveLastTo(int kind, int index, int position);
    // One step of an insertion sort by depth, so a moving plane changes places gradually.
    void sortDrawOrderStep() override;
    // The whole draw order back to front at once, after the camera moved; planes of equal
    // depth keep their order.
    void sortDrawOrder();

protected:
    // Appends `plane`, which must be of the kind's class (or derived), to its kind's list and
    // takes it over; false, leaving it to the caller, when `kind` is no kind.
    bool append(planeBase* plane, int kind);
    // Takes plane `index` of `kind` out of its list and the draw order, without deleting it.
    void takeOut(int kind, int index);

private:
    // The one place that knows which list holds a kind: the three typed lists the scene's
    // readers use, and a list of base pointers for any other kind.
    template <class Visit> auto onList(int kind, Visit visit) const;

    mutable std::map<int, std::vector<planeBase*>> otherPlanes;
};
