#pragma once

#include "common/SceneTypes.h"

#include <memory>
#include <vector>

class BrushBins;
class ScenePlanes;
class SceneLinks;

// Picking many rows at once (brushing). With Shift held, a click on an item adds its rows to
// the pick or takes them out, and a drag draws a rectangle on the plane it started on that
// picks the rows of every item inside when the mouse is let go. The pick itself lives with the
// links (SceneLinks::pick), which narrow to its rows; every plane lights the items of them.
//
// Pressing reads the depth buffer the last frame left, and the rectangle is drawn with OpenGL:
// the view's context must be current.
class SceneBrush
{
public:
    SceneBrush(ScenePlanes& of, SceneLinks& linksOf);
    ~SceneBrush();
    SceneBrush(const SceneBrush&) = delete;
    SceneBrush& operator=(const SceneBrush&) = delete;

    // A press with Shift held; off every plane it does nothing.
    void press(float x, float y);
    // The mouse moved with the button down: past a few pixels the press becomes a rectangle,
    // and every plane lights the rows it would pick as it is now (the pick itself changes on
    // release). The rows inside are found by bins of the brushed plane, made when the rectangle
    // first shows.
    void drag(float x, float y);
    // The button let go: the rectangle's items, or else the pressed item, change the pick.
    void release();
    // A press with Shift is under way.
    bool active() const { return pressed; }

    // Clears the pick (a plain click, Esc); true when it held rows.
    bool clear();
    // The pick becomes `rows` (a view file's); the single highlights go.
    void replace(std::vector<int> rows);
    // Shift+click on something that stands for `rows` (a rope of bundled links): they come out
    // of the pick when all of them are in it, else they go in.
    void toggle(const std::vector<int>& rows);
    // Sets every plane's lit items from the pick, and clears the single highlight while the
    // pick holds rows.
    void applyToPlanes();

    // The rectangle being dragged: its plane and its corners in that plane's units.
    bool rectangleShown() const { return shown; }
    DrawOrderEntry rectanglePlane() const { return on; }
    float rectangle[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Draws the rectangle on its plane, over everything; nothing when none is shown.
    void drawRectangle() const;

    // How far (view pixels, either way) the mouse must move before a press draws a rectangle.
    static constexpr float dragDistance = 3.0f;

private:
    // A pick started while one item is highlighted by a plain click begins with its rows.
    void takeOverHighlight();
    // Bins the brushed plane's rows and counts the items of the planes with few of them.
    void makeBins();
    // Lights on every plane the rows the pick would hold if the mouse were let go now.
    void showLive();

    ScenePlanes& planes;
    SceneLinks& links;
    bool pressed = false;
    bool shown = false;
    DrawOrderEntry on;
    int pressedItem = -1;
    float pressX = 0.0f;
    float pressY = 0.0f;
    std::unique_ptr<BrushBins> bins;
    bool binsByAnchor = true;
    // Per plane in allPlanes order when the bins were made: the plane and its counted number
    // in the bins, -1 for one lit by rows.
    std::vector<std::pair<const void*, int>> counted;
};
