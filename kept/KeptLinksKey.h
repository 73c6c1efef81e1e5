#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// What the links' pixels, colour and depth, depend on beyond the view's fixed drawing state:
// two frames with equal keys draw the same link curves into the same pixels.
struct KeptLinksKey
{
    std::array<int, 4> viewport{};
    std::array<float, 16> projection{};
    // The camera's transform the links were drawn under.
    std::array<float, 16> modelview{};
    // Changes whenever a plane joins or leaves the scene; which planes are linked, their item
    // anchors and the link entries are fixed between two such changes.
    std::uint64_t planeSet = 0;
    // The poses of the linked planes in record order, five floats each.
    std::vector<float> poses;
    int highlightRecord = -1;
    int highlightItem = -1;
    int rowCount = 0;
    // The rows picked at once (brushing) the links narrow to, by the pick's version.
    std::uint64_t pickVersion = 0;
    // The groups the links are bundled by, by a count of their changes.
    std::uint64_t bundleVersion = 0;
    // Links are sampled while a plane moves.
    bool moving = false;
    std::size_t movingBudget = 0;
    // How many curves a still frame's links are merged to.
    int mergedCurveBudget = 0;

    // Bit for bit: a pose that moved by the least float, or a zero that changed its sign,
    // makes a different key.
    bool sameAs(const KeptLinksKey& other) const;
};
