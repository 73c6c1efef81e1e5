#pragma once

#include "FixedAnchors.h"

#include "planes/planeBar.h"

#include <vector>

// A plane for scene tests: it counts its redraws, paints a flat colour, and keeps the item
// anchors it is given. It derives from the bar chart class so the scene can list it as one.
class TestPlane : public FixedAnchors<planeBar>
{
public:
    explicit TestPlane(std::vector<Point3> itemAnchors = {})
        : FixedAnchors<planeBar>(std::move(itemAnchors))
    {
    }

    void drawContent() override;
    void hitTest(float u, float v) override
    {
        lastHitU = u;
        lastHitV = v;
        highlighted = hitItem;
    }

    // Draws of every test plane are numbered in the order they happen; each plane keeps the
    // number of its last draw and whether the depth test was on for it.
    static int drawCounter;
    int drawnAt = 0;
    bool depthTestAtDraw = false;

    float red = 0.2f;
    float green = 0.4f;
    float blue = 0.9f;
    int hitItem = 0;
    float lastHitU = -1.0f;
    float lastHitV = -1.0f;
};

class PlaneScene;

namespace TestPlanes {
// Adds a TestPlane at the given pose through the scene's own placement steps.
TestPlane* add(PlaneScene* scene, float x, float y, float z, float rotX = 0.0f, float rotY = 0.0f,
               std::vector<Point3> anchors = {});
} // namespace TestPlanes
