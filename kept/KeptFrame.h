#pragma once

#include <array>

// A copy of a region of a framebuffer object, colour and depth, that copies back to the very
// same values: the colour through a framebuffer blit between equal formats, the depth (and
// stencil) as raw texels, since a blit may convert depth through floating point and back.
//
// Every call needs the context that made it current, the destructor included.
class KeptFrame
{
public:
    KeptFrame() = default;
    ~KeptFrame();
    KeptFrame(const KeptFrame&) = delete;
    KeptFrame& operator=(const KeptFrame&) = delete;

    // Whether this context has what an exact copy needs: framebuffer objects, blits and raw
    // copies of images (OpenGL 4.3 or ARB_copy_image).
    static bool possible();

    // Copies `region` (x, y, width, height) of framebuffer `from`. False, holding nothing, when
    // no exact copy can be made: no blits or raw copies, the window system's own framebuffer, a
    // multisampled one, a depth buffer that is no renderbuffer. Leaves `from` bound.
    bool store(unsigned int from, const std::array<int, 4>& region);
    // Copies what store took into framebuffer `to`, at the same region, and leaves `to` bound;
    // false when nothing is held or `to` has other formats.
    bool restore(unsigned int to) const;
    bool holds() const { return held; }
    void forget() { held = false; }

private:
    bool prepare(int newColourFormat, int newDepthFormat, int newWidth, int newHeight);
    void release();

    unsigned int framebuffer = 0;
    unsigned int colour = 0;
    unsigned int depth = 0;
    int colourFormat = 0;
    int depthFormat = 0;
    int width = 0;
    int height = 0;
    std::array<int, 4> kept{};
    bool held = false;
};
