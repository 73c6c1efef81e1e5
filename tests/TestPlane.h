#pragma once

#include "planes/planeBar.h"

#include <vector>

// A plane for scene tests: it counts its redraws, paints a flat colour, and keeps the item
// anchors it is given. It derives from the bar chart class so the scene can list it as one.
class TestPlane : public planeBar
{
public:
    explicit TestPlane(std::vector<Point3> itemAnchors = {}) : anchors(std::move(itemAnchors)) {}

    void setData(std::vector<int>, DataTable*) override { itemPoints = anchors; }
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

    std::vector<Point3> anchors;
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
