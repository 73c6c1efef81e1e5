// Renders the landscape plane's pictures from the committed state outlines: "usa.tga", the map,
// and one cut-out "<State Name>.tga" per state. With --data it writes the sample data file
// instead, joining the per-state facts to the anchors that the pictures are cut around.
//
//     make_map <states.txt> <picture folder>
//     make_map <states.txt> --data <facts.txt> <data file>

#include "MapSetLayout.h"
#include "MapSetWriter.h"
#include "StateShape.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

// The District has no row of its own; its few pixels go to Maryland so the map has no hole.
void foldDistrictIntoMaryland(std::vector<RegionShape>& shapes)
{
    const auto byName = [&](const char* name) {
        return std::find_if(shapes.begin(), shapes.end(), [&](const RegionShape& shape) {
            return shape.name == QLatin1String(name);
        });
    };
    const auto district = byName("District of Columbia");
    const auto maryland = byName("Maryland");
    // Without both states the list stays as it was, so a district with no Maryland keeps its own
    // shape.
    if (district == shapes.end() || maryland == shapes.end())
        return;
    for (auto& polygon : district->polygons)
        maryland->polygons.push_back(polygon);
    // Erased only after the copy: erasing invalidates district, and maryland too when it stands
    // later in the vector.
    shapes.erase(district);
}

// Writes one output row per facts row, in the facts' order, with the region's anchor inserted
// after the first two fields. All rows are gathered in memory first, so a bad facts line returns
// before the data file is opened and truncated.
bool writeData(const MapSetLayout& map, const QString& factsPath, const QString& dataPath)
{
    QFile facts(factsPath);
    if (!facts.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "make_map: cannot read %s\n", qPrintable(factsPath));
        return false;
    }
    QStringList rows;
    // Two heading rows, names and then column types. Both hold 12 entries and must stay in step
    // with the joined rows below: 10 facts fields plus x and y.
    rows << QStringLiteral("state;short;x;y;population;income;illiteracy;life exp;murder;"
                           "hs grad;frost;area")
         << QStringLiteral("string;string;float;float;float;float;percent;float;float;percent;"
                           "float;float");
    QTextStream in(&facts);
    bool header = true;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (header) { // the facts' own column names
            header = false;
            continue;
        }
        const QStringList fields = line.split(QLatin1Char(';'));
        // The join is by exact name; value(0) yields an empty string rather than failing if the
        // list has no such entry.
        const auto region =
            std::find_if(map.regions.begin(), map.regions.end(),
                         [&](const MapSetLayout::Region& r) { return r.name == fields.value(0); });
        // A wrong field count and an unknown name both end the run here; the count test also
        // guards the fields[0] and fields[1] reads below.
        if (fields.size() != 10 || region == map.regions.end()) {
            std::fprintf(stderr, "make_map: no outline for the facts line \"%s\"\n",
                         qPrintable(line));
            return false;
        }
        // Image y runs down and plane y runs up, so y is measured from the bottom edge: with a
        // height of 768, a corner at y 192 passes 576.
        const QString x = MapSetWriter::planeUnits(region->corner.x(), map.width);
        const QString y = MapSetWriter::planeUnits(map.height - region->corner.y(), map.height);
        if (x.isEmpty() || y.isEmpty())
            return false;
        rows << (QStringList{fields[0], fields[1], x, y} + fields.mid(2)).join(QLatin1Char(';'));
    }
    QFile data(dataPath);
    if (!data.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "make_map: cannot write %s\n", qPrintable(dataPath));
        return false;
    }
    const QByteArray text = (rows.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    // write() returns the number of bytes accepted, or -1 on error, so a short write also counts
    // as failure.
    return data.write(text) == text.size();
}

} // namespace

int main(int argc, char* argv[])
{
    // The flag counts only with exactly four arguments; with two, the second is taken as the
    // picture folder.
    const bool dataMode = argc == 5 && qstrcmp(argv[2], "--data") == 0;
    if (argc != 3 && !dataMode) {
        std::fprintf(stderr, "usage: make_map <states.txt> <picture folder>\n"
                             "       make_map <states.txt> --data <facts.txt> <data file>\n");
        return 2;
    }
    QString error;
    std::vector<RegionShape> shapes = StateShape::readAll(QString::fromLocal8Bit(argv[1]), &error);
    // An empty list is how readAll reports failure, so it is the only thing tested here.
    if (shapes.empty()) {
        std::fprintf(stderr, "make_map: %s\n", qPrintable(error));
        return 1;
    }
    // Must come before build, which would otherwise receive the district as a shape of its own.
    foldDistrictIntoMaryland(shapes);
    MapSetLayout map;
    if (!map.build(shapes, &error)) {
        std::fprintf(stderr, "make_map: %s\n", qPrintable(error));
        return 1;
    }
    // Both modes build the layout from the same folded shapes, so the written anchors match the
    // layout the pictures are made from.
    if (dataMode)
        return writeData(map, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])) ? 0
                                                                                                : 1;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make_map: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    if (!MapSetWriter::writePictures(map, folder, &error)) {
        std::fprintf(stderr, "make_map: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
