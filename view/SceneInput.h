#pragma once

#include "common/SceneTypes.h"

class ScenePlanes;

// Input on a scene's planes. Without Control a click picks the item under the mouse on the
// front-most plane it reaches and clears the highlight of every other; holding Control is
// navigate mode, in which presses and drags go to the planes' handles.
//
// Picking reads the depth buffer the last frame left: the view's context must be current.
class SceneInput
{
public:
    explicit SceneInput(ScenePlanes& of) : planes(of) {}

    void press(float x, float y);
    // What a click at (x, y) would highlight, with nothing changed; kind 0 off every plane.
    SceneItem itemUnder(float x, float y);
    void navigateBegin();
    void navigateEnd();
    void release();
    void navigatePress(float x, float y, int button);
    void navigateDrag(float x, float y);

private:
    ScenePlanes& planes;
};
