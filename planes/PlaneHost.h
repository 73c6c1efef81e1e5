#pragma once

// What a plane asks of the scene that holds it. The scene lives in a layer above the planes, so
// a plane sees it only through this.
class PlaneHost
{
public:
    virtual ~PlaneHost() = default;

    // One step towards back-to-front order, after a plane moved in depth.
    virtual void sortDrawOrderStep() = 0;
};
