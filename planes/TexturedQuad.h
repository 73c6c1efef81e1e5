#pragma once

// A rectangle showing the whole of the bound 2D texture, in the current modelview at z = 0:
// texture corner (0, 0) at (left, bottom), (1, 1) at (right, top). Planes draw their picture in
// the scene, map pictures and icons with it. Leaves texturing and colour as it finds them.
class TexturedQuad
{
public:
    static void draw(float left, float bottom, float right, float top);
};
