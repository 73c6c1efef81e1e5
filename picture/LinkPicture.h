#pragma once

#include "picture/KeptFrame.h"
#include "picture/LinkPictureKey.h"

#include <cstdint>

// The links of the last full frame of a still scene, kept as a picture, colour and depth, with
// the key they were drawn under. A frame with the same key copies the picture instead of
// drawing every curve again.
//
// Every call needs the view's context current, the destructor included.
class LinkPicture
{
public:
    // Copies the picture into framebuffer `to` when it was drawn under `key`; false, leaving
    // `to` as it was, when there is none or it was drawn under another key.
    bool restore(const LinkPictureKey& key, unsigned int to);
    // Keeps what framebuffer `from` holds at the key's viewport as the `links` links drawn
    // under `key`; false when it cannot be kept exactly.
    bool keep(const LinkPictureKey& key, unsigned int from, int links);
    void forget() { frame.forget(); }
    bool holds() const { return frame.holds(); }
    // How many links the picture shows.
    int links() const { return linkCount; }

    // Frames whose links came from the picture.
    std::uint64_t reuses = 0;

private:
    KeptFrame frame;
    LinkPictureKey drawnUnder;
    int linkCount = 0;
};
