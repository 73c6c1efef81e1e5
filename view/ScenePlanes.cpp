#include "view/ScenePlanes.h"

#include "planes/PlaneKinds.h"
#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "planes/planePie.h"

#include <algorithm>
#include <type_traits>

// The visitor is compiled for each list type and must return the same type for all of them.
template <class Visit> auto ScenePlanes::onList(int kind, Visit visit) const
{
    auto& self = const_cast<ScenePlanes&>(*this);
    switch (kind) {
    case PlaneKind::Map:
        return visit(self.mapPlanes);
    case PlaneKind::Bar:
        return visit(self.barPlanes);
    case PlaneKind::Pie:
        return visit(self.piePlanes);
    default:
        // Asking for a kind without a list creates an empty one, so callers check the kind against
        // the table first.
        return visit(otherPlanes[kind]);
    }
}

ScenePlanes::~ScenePlanes()
{
    for (planeBase* p : allPlanes())
        delete p;
}

planeBase* ScenePlanes::plane(int kind, int index) const
{
    if (index < 0 || !PlaneKinds::find(kind))
        return nullptr;
    const auto i = static_cast<size_t>(index);
    return onList(kind,
                  [i](auto& list) -> planeBase* { return i < list.size() ? list[i] : nullptr; });
}

int ScenePlanes::count(int kind) const
{
    if (!PlaneKinds::find(kind))
        return 0;
    return onList(kind, [](auto& list) { return static_cast<int>(list.size()); });
}

int ScenePlanes::planeCount() const
{
    int planes = 0;
    for (const PlaneKindRow& row : PlaneKinds::all())
        planes += count(row.kind);
    return planes;
}

std::vector<planeBase*> ScenePlanes::allPlanes() const
{
    std::vector<planeBase*> planes;
    planes.reserve(static_cast<size_t>(planeCount()));
    for (const PlaneKindRow& row : PlaneKinds::all())
        onList(row.kind, [&planes](auto& list) {
            planes.insert(planes.end(), list.begin(), list.end());
            return 0;
        });
    return planes;
}

bool ScenePlanes::append(planeBase* p, int kind)
{
    if (!PlaneKinds::find(kind))
        return false;
    return onList(kind, [p](auto& list) {
        using Plane = typename std::decay_t<decltype(list)>::value_type;
        // The cast checks nothing at run time; a plane of another class here would be undefined
        // behaviour later.
        list.push_back(static_cast<Plane>(p));
        return true;
    });
}

void ScenePlanes::takeOut(int kind, int index)
{
    if (!plane(kind, index))
        return;
    const auto at = static_cast<std::ptrdiff_t>(index);
    onList(kind, [at](auto& list) {
        list.erase(list.begin() + at);
        return 0;
    });
    removeFromDrawOrder(kind, index);
}

void ScenePlanes::insertIntoDrawOrder(int kind)
{
    if (drawOrder.empty()) {
        drawOrder.push_back({0, kind});
        return;
    }
    const DrawOrderEntry added{count(kind) - 1, kind};
    const planeBase* addedPlane = plane(added);
    const float depth = addedPlane ? addedPlane->centerDepth() : 0.0f;
    // Goes in before the first deeper entry, so after those of equal depth: a new -5 among -9, -5
    // and -2 lands just before -2.
    for (auto it = drawOrder.begin(); it != drawOrder.end(); ++it) {
        if (*it == added)
            continue;
        const planeBase* other = plane(*it);
        if (other && other->centerDepth() > depth) {
            drawOrder.insert(it, added);
            return;
        }
    }
    drawOrder.push_back(added);
}

void ScenePlanes::removeFromDrawOrder(int kind, int index)
{
    const DrawOrderEntry removed{index, kind};
    const auto found = std::find(drawOrder.begin(), drawOrder.end(), removed);
    if (found != drawOrder.end())
        drawOrder.erase(found);
    // With index 1 taken out, entries 2 and 3 of that kind become 1 and 2, as in the list.
    for (DrawOrderEntry& entry : drawOrder) {
        if (entry.kind == kind && entry.index > index)
            --entry.index;
    }
}

void ScenePlanes::sortDrawOrder()
{
    std::vector<std::pair<float, DrawOrderEntry>> keyed;
    keyed.reserve(drawOrder.size());
    for (const DrawOrderEntry& e : drawOrder) {
        const planeBase* p = plane(e);
        keyed.push_back({p ? p->centerDepth() : 0.0f, e});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        drawOrder[i] = keyed[i].second;
}

void ScenePlanes::moveLastTo(int kind, int index, int position)
{
    const int last = count(kind) - 1;
    if (last < 0 || index < 0 || index > last)
        return;
    onList(kind, [index](auto& list) {
        std::rotate(list.begin() + index, list.end() - 1, list.end());
        return 0;
    });
    const DrawOrderEntry moved{last, kind};
    const auto found = std::find(drawOrder.begin(), drawOrder.end(), moved);
    if (found != drawOrder.end())
        drawOrder.erase(found);
    for (DrawOrderEntry& entry : drawOrder) {
        if (entry.kind == kind && entry.index >= index)
            ++entry.index;
    }
    const auto at = static_cast<std::size_t>(std::clamp(position, 0, int(drawOrder.size())));
    drawOrder.insert(drawOrder.begin() + static_cast<std::ptrdiff_t>(at), {index, kind});
}

void ScenePlanes::sortDrawOrderStep()
{
    auto depthOf = [this](const DrawOrderEntry& e) {
        const planeBase* p = plane(e);
        return p ? p->centerDepth() : 0.0f;
    };
    for (size_t a = 0; a + 1 < drawOrder.size(); ++a) {
        const float za = depthOf(drawOrder[a]);
        const float zb = depthOf(drawOrder[a + 1]);
        // Equal depths count as sorted, so such planes do not swap back and forth. For depths -8,
        // -3, -5, -1 the -5 is taken out and put before -3, and the call ends there.
        if (!(zb < za))
            continue;
        const DrawOrderEntry taken = drawOrder[a + 1];
        drawOrder.erase(drawOrder.begin() + static_cast<std::ptrdiff_t>(a + 1));
        size_t i = 0;
        while (i < drawOrder.size() && !(depthOf(drawOrder[i]) > zb))
            ++i;
        drawOrder.insert(drawOrder.begin() + static_cast<std::ptrdiff_t>(i), taken);
        return;
    }
}
