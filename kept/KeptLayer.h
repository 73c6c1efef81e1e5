#pragma once

#include <array>
#include <functional>

// A chart's unchanging layer, drawn once into a 1024 x 768 texture of its own and copied into the
// plane's render target from then on: a highlight or a handle lighting up then costs a copy and
// what changed, not every item of the chart again.
//
// The layer is drawn with the plane target's clear colour and the GL state of the moment, so the
// copy is the very picture drawing it in place would give. Needs framebuffer blits; without them
// nothing is kept and the caller draws the whole chart.
//
// Construction is free; the first copy and destruction make OpenGL calls with the view's context
// current.
class KeptLayer
{
public:
    KeptLayer() = default;
    ~KeptLayer();
    KeptLayer(const KeptLayer&) = delete;
    KeptLayer& operator=(const KeptLayer&) = delete;

    // Copies the layer into the bound framebuffer, drawing it first with `draw` when there is
    // none yet, it was dropped, or the target is cleared with another colour. Returns false, and
    // draws nothing, when layers cannot be kept.
    bool copyInto(const std::function<void()>& draw);
    // The layer is drawn again at the next copy (the chart's data changed).
    void drop() { ready = false; }

    // How often the layer was drawn.
    int draws = 0;

private:
    bool create();

    unsigned int framebuffer = 0;
    unsigned int texture = 0;
    bool ready = false;
    std::array<float, 4> clear{};
};
