// Renders the landscape plane's pictures from the committed state outlines: "usa.tga", the map,
// and one cut-out "<State Name>.tga" per state. With --data it writes the sample data file
// instead, joining the per-state facts to the anchors that the pictures are cut around.
//
//     make_map <states.txt> <picture folder>
//     make_map <states.txt> --data <facts.txt> <data file>

#include "StateShape.h"
#include "TgaWriter.h"
#include "UsaMap.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

const QColor seaColour(0xf1, 0xf4, 0xf7);
const QColor borderColour(0x6e, 0x7b, 0x88);
const QColor highlightColour(0xff, 0xd8, 0x3a);
const QColor highlightEdge(0xc2, 0x41, 0x0c);

// The District has no row of its own; its few pixels go to Maryland so the map has no hole.
void foldDistrictIntoMaryland(std::vector<StateShape>& shapes)
{
    const auto byName = [&](const char* name) {
        return std::find_if(shapes.begin(), shapes.end(), [&](const StateShape& shape) {
            return shape.name == QLatin1String(name);
        });
    };
    const auto district = byName("District of Columbia");
    const auto maryland = byName("Maryland");
    if (district == shapes.end() || maryland == shapes.end())
        return;
    for (auto& polygon : district->polygons)
        maryland->polygons.push_back(polygon);
    shapes.erase(district);
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// The map: antialiased fills and borders on a pale sea. Land pixels, those the owner raster
// gives to a state, are fully opaque; the sea has alpha 254, a difference no one sees once blended,
// which lets the map itself tell which pixels the cut-outs must cover.
QImage paintMap(const UsaMap& map)
{
    QImage image(UsaMap::width, UsaMap::height, QImage::Format_ARGB32);
    image.fill(seaColour);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        for (const UsaMap::Region& region : map.regions)
            painter.fillPath(region.path, region.fill);
        QPen border(borderColour, 0.7);
        border.setJoinStyle(Qt::RoundJoin);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(border);
        for (const UsaMap::Region& region : map.regions)
            painter.drawPath(region.path);
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = (line[x] & 0x00ffffff) | (map.ownerAt(x, y) >= 0 ? 0xff000000u : 0xfe000000u);
    }
    return image;
}

// A cut-out: the state's own pixels, opaque, in a bright tint with a darker edge; transparent
// elsewhere. The image spans its pixels symmetrically around the anchor corner, so drawn centred
// on the anchor each pixel lands on the very map pixel it was cut from.
QImage paintCutOut(const UsaMap& map, int index)
{
    const UsaMap::Region& region = map.regions[size_t(index)];
    const QPoint c = region.corner;
    const QRect& box = region.box;
    const int halfWidth = std::max(c.x() - box.left(), box.right() + 1 - c.x());
    const int halfHeight = std::max(c.y() - box.top(), box.bottom() + 1 - c.y());
    const QPoint origin(c.x() - halfWidth, c.y() - halfHeight);

    QImage image(2 * halfWidth, 2 * halfHeight, QImage::Format_ARGB32);
    image.fill(mix(region.fill, highlightColour, 0.8));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(-origin);
        // small states keep most of their tint
        const double edge = std::clamp(region.inset / 4.0, 0.7, 1.6);
        QPen pen(highlightEdge, 2.0 * edge);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(region.path);
    }
    const QRgb clear = highlightEdge.rgb() & 0x00ffffff;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const bool own = map.ownerAt(origin.x() + x, origin.y() + y) == index;
            line[x] = own ? (line[x] | 0xff000000u) : clear;
        }
    }
    return image;
}

bool writePictures(const UsaMap& map, const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make_map: cannot create %s\n", qPrintable(folder));
        return false;
    }
    const QDir dir(folder);
    for (size_t i = 0; i < map.regions.size(); ++i) {
        const QString path = dir.filePath(map.regions[i].name + QStringLiteral(".tga"));
        if (!writeTga(paintCutOut(map, int(i)), path)) {
            std::fprintf(stderr, "make_map: cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    // the map last: the build treats it as the mark that all pictures are there
    const QString path = dir.filePath(QStringLiteral("usa.tga"));
    if (!writeTga(paintMap(map), path)) {
        std::fprintf(stderr, "make_map: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The shortest decimal for whole / scale whose 32-bit float, multiplied by scale in float
// arithmetic as the plane does, gives `whole` back exactly.
QString planeUnits(int whole, int scale)
{
    for (int digits = 6; digits <= 17; ++digits) {
        const QString text = QString::number(double(whole) / scale, 'g', digits);
        const auto value = float(text.toDouble());
        if (float(scale) * value == float(whole))
            return text;
    }
    return {};
}

bool writeData(const UsaMap& map, const QString& factsPath, const QString& dataPath)
{
    QFile facts(factsPath);
    if (!facts.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "make_map: cannot read %s\n", qPrintable(factsPath));
        return false;
    }
    QStringList rows;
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
        const auto region =
            std::find_if(map.regions.begin(), map.regions.end(),
                         [&](const UsaMap::Region& r) { return r.name == fields.value(0); });
        if (fields.size() != 10 || region == map.regions.end()) {
            std::fprintf(stderr, "make_map: no outline for the facts line \"%s\"\n",
                         qPrintable(line));
            return false;
        }
        const QString x = planeUnits(region->corner.x(), UsaMap::width);
        const QString y = planeUnits(UsaMap::height - region->corner.y(), UsaMap::height);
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
    return data.write(text) == text.size();
}

} // namespace

int main(int argc, char* argv[])
{
    const bool dataMode = argc == 5 && qstrcmp(argv[2], "--data") == 0;
    if (argc != 3 && !dataMode) {
        std::fprintf(stderr, "usage: make_map <states.txt> <picture folder>\n"
                             "       make_map <states.txt> --data <facts.txt> <data file>\n");
        return 2;
    }
    QString error;
    std::vector<StateShape> shapes = StateShape::readAll(QString::fromLocal8Bit(argv[1]), &error);
    if (shapes.empty()) {
        std::fprintf(stderr, "make_map: %s\n", qPrintable(error));
        return 1;
    }
    foldDistrictIntoMaryland(shapes);
    UsaMap map;
    if (!map.build(shapes, &error)) {
        std::fprintf(stderr, "make_map: %s\n", qPrintable(error));
        return 1;
    }
    const bool ok =
        dataMode ? writeData(map, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]))
                 : writePictures(map, QString::fromLocal8Bit(argv[2]));
    return ok ? 0 : 1;
}
