#pragma once

// Codes shared by the scene, the planes and the panel. They are plain ints on purpose: the panel
// and the view pass them around as numbers, and the values are fixed.

namespace PlaneKind {
enum : int { Map = 1, Bar = 2, Pie = 3, Scatter = 4, Histogram = 5, Groups = 6 };
}

namespace DisplayMode {
enum : int { Animating = 1, Flat = 2, Spatial = 3 };
}

namespace DragMode {
enum : int { None = 0, TurnY = 1, TurnX = 2, MoveXY = 3, MoveZ = 4 };
}

namespace IconState {
enum : int { Hidden = 0, Shown = 1, Lit = 2 };
}

// An item on a plane: kind 0 for none, item -1 for an empty spot on the plane.
struct SceneItem
{
    int kind = 0;
    int index = -1;
    int item = -1;
};

// One plane in the back-to-front draw order.
struct DrawOrderEntry
{
    int index = 0;
    int kind = 0;

    friend bool operator==(const DrawOrderEntry& a, const DrawOrderEntry& b)
    {
        return a.index == b.index && a.kind == b.kind;
    }
};
