#pragma once

#include "common/Point3.h"
#include "planes/PlaneGeometry.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <vector>

// A table column as a view file names it: its position when the view was saved, and its name,
// so a data file whose columns moved still finds it.
struct ViewColumn
{
    int index = -1;
    QString name;
};

// One plane of a saved view.
struct ViewPlane
{
    int kind = 0; // PlaneKind
    // Bar chart: title, then source; pie chart: one per slice; map: none (its columns are fixed).
    std::vector<ViewColumn> columns;
    // Where the plane stands in space (for the flat plane: where it goes back to).
    PlanePose pose;
    bool flat = false;
    int highlighted = -1;
    // A pie's slice colours, so it comes back as it was; empty for the plane's own.
    std::vector<QColor> colours;
    // The column whose values colour the items (index -1 for none), and a bar chart's order
    // (BarSort) and the count of bars it shows (0 for all; the smallest with showBottom).
    ViewColumn colour;
    int sort = 0;
    int showCount = 0;
    bool showBottom = false;
    // How the colours are cut (ColourClassing) and into how many classes; a map's dots
    // (MapDots); the text column a chart's items are named by (index -1 for the kind's own).
    int classing = 0;
    int classes = 5;
    int dots = 0;
    ViewColumn label;
    // A scatter plot's shading by density (PointDensity): "on", "off", or left out for auto.
    int density = 0;
};

// A saved view: the data file and every plane, as a small JSON document.
class ViewFile
{
public:
    static constexpr int formatVersion = 1;
    // Larger files are not views; they are refused before they are parsed.
    static constexpr qint64 maxBytes = 4 * 1024 * 1024;
    // A view holds at most this many planes; a file listing more is refused before any plane
    // is read. Each plane costs a render target and, for a map, its region pictures (about
    // 20 MB and half a second with the state map).
    static constexpr int maxPlanes = 32;

    // The data file as written: relative to the view file's folder where possible.
    QString dataFile;
    // The map set the data was joined to, written as the data file is; empty when the table
    // was not joined, and then a reopened view joins as a data file opened alone does.
    QString mapSet;
    std::vector<ViewPlane> planes;
    Point3 proposal{-2.0f, 4.0f, -10.0f};
    // The rows picked at once (brushing), ascending; empty, the file names none.
    std::vector<int> picked;
    // The text column the links are bundled by, by its name; empty, the file names none.
    QString bundle;
    // The scene camera: its eye's position and its turn (pitch about x, yaw about y, degrees),
    // as a plane's pose is written. Without it the view opens from the opening camera.
    bool hasCamera = false;
    PlanePose camera;

    QByteArray toJson() const;
    // Reads a document; false with one line in `error` for anything but a well-formed view of
    // this format version or an older one. Unknown keys are refused, not skipped.
    static bool fromJson(const QByteArray& json, ViewFile& view, QString& error);

    // The file at `path`, read and checked as above.
    static bool read(const QString& path, ViewFile& view, QString& error);
    // Written whole or not at all, through a file beside `path` renamed over it. A path that
    // names something other than a plain file (a pipe, a device, a folder) is refused.
    bool write(const QString& path, QString& error) const;
};
