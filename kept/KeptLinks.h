#pragma once

#include "kept/KeptFrame.h"
#include "kept/KeptLinksKey.h"

#include <cstdint>

// The links of the last full frame of a still scene, kept as a picture, colour and depth, with
// the key they were drawn under. A frame with the same key copies the picture instead of
// drawing every curve again.
//
// Every call needs the view's context current, the destructor included.
class KeptLinks
{
public:
    // Copies the picture into framebuffer `to` when it was drawn under `key`; false, leaving
    // `to` as it was, when there is none or it was drawn under another key.
    bool restore(const KeptLinksKey& key, unsigned int to);
    // Keeps what framebuffer `from` holds at the key's viewport as the `links` links drawn
    // under `key` as `curves` curves (-1: one per link); false when it cannot be kept exactly.
    bool keep(const KeptLinksKey& key, unsigned int from, int links, int curves = -1);
    void forget() { frame.forget(); }
    bool holds() const { return frame.holds(); }
    // How many links the picture shows.
    int links() const { return linkCount; }
    int curves() const { return curveCount; }

    // Frames whose links came from the picture.
    std::uint64_t reuses = 0;

private:
    KeptFrame frame;
    KeptLinksKey drawnUnder;
    int linkCount = 0;
    int curveCount = 0;
};
