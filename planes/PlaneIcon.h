#pragma once

// One of the five handle pictures a plane draws over its chart, in plane units.
class PlaneIcon
{
public:
    PlaneIcon() = default;
    ~PlaneIcon();
    PlaneIcon(const PlaneIcon&) = delete;
    PlaneIcon& operator=(const PlaneIcon&) = delete;

    // Reads the TGA at `path` (a resource path such as "nav/zoom.tga") and uploads it.
    // Needs the view's context current.
    void loadImage(bool* redrawFlag, const char* path, int pixelX, int pixelY);
    void draw();
    // Changes the state and marks the plane for a redraw, only when the state really changes.
    void setState(int s);

    float alpha = 0.0f;
    int state = 0; // IconState
    unsigned int texture = 0;
    bool* redrawFlag = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};
