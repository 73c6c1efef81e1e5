#pragma once

class Camera;

// What picking needs of the view a plane is shown in: its size in logical pixels (mouse
// positions) and in device pixels (the depth buffer), and the camera it is seen through. The view
// lives in a layer above the planes, so a plane sees it only through this.
class PlaneViewport
{
public:
    virtual ~PlaneViewport() = default;

    virtual int logicalWidth() const = 0;
    virtual int logicalHeight() const = 0;
    virtual double pixelRatio() const = 0;
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    virtual const Camera& camera() const = 0;
};
