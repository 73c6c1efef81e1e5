#pragma once

#include "common/Point3.h"

#include <QString>
#include <cstdint>
#include <vector>

class DataTable;

// The map plane's rules that need no OpenGL: which region names may become file names, and
// which region's picture is opaque under a point.
struct MapLayout
{
    // A region's picture as drawn: centred on its anchor, one picture pixel per texture pixel,
    // rows bottom-up.
    struct Picture
    {
        float anchorX = 0.0f;
        float anchorY = 0.0f;
        int width = 0;
        int height = 0;
        int bitsPerPixel = 0;
        const uint8_t* pixels = nullptr;
        int64_t size = 0; // bytes at pixels
    };

    // Each row's anchor from its x and y cells, in row order. A row whose x or y is not a
    // finite number has no anchor: its point is NaN (no picture, dot or link end), and its entry
    // in `notes` says so; every other entry of `notes` is empty.
    static std::vector<Point3> anchors(const DataTable& table, int nameColumn, int xColumn,
                                       int yColumn, std::vector<QString>& notes);
    // One row's entry of anchors() and of its notes.
    static Point3 anchor(const DataTable& table, int xColumn, int yColumn, int row);
    static QString anchorNote(const DataTable& table, int nameColumn, int xColumn, int yColumn,
                              int row);
    static bool hasAnchor(const Point3& point);

    // Whether a region name can be put between "map/" and ".tga": not empty, no "/" or "\",
    // no NUL, and not "." or "..", so that it names a file inside map/ and nothing else.
    static bool isPlainFileName(const QString& name);
    // Whether the picture's pixel under (u, v) is fully opaque (alpha 255). Only 32-bit pictures
    // have alpha; any other picture, and any pixel outside the picture, is never opaque.
    static bool opaqueAt(const Picture& picture, float u, float v);
    // The first picture, in row order, that is opaque under (u, v), or -1.
    static int hitTest(const std::vector<Picture>& pictures, float u, float v);
};
