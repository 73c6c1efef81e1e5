#include "common/OpenGL.h"

#include "planes/planeMap.h"

#include "common/Diagnostics.h"
#include "data/DataTable.h"
#include "planes/ColourLegend.h"
#include "planes/DotSquares.h"
#include "planes/MapPictureFiles.h"
#include "planes/RegionFill.h"
#include "planes/RegionMask.h"
#include "planes/RegionPictures.h"
#include "planes/TargaImage.h"
#include "planes/TexturedQuad.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <cmath>
#include <limits>

// The line for each region picture read; off unless asked for
// (QT_LOGGING_RULES="plexima.map.pictures.debug=true").
Q_LOGGING_CATEGORY(mapPictureLog, "plexima.map.pictures", QtInfoMsg)

namespace {

// A region's picture as the layout reads it, not yet placed.
MapLayout::Picture pictureOf(const TargaImage& image)
{
    MapLayout::Picture p;
    p.width = image.width;
    p.height = image.height;
    p.bitsPerPixel = image.bitsPerPixel;
    p.pixels = image.pixels;
    p.size = image.size;
    return p;
}

// Uploads a read picture as a texture in its own layout; 0 when there is nothing to upload.
unsigned int uploadPicture(const TargaImage& image)
{
    // The layout follows the bytes the reader stored per pixel (a grey picture keeps its file's
    // three or four while it reports 8 bits).
    const int bytes = image.storedBytesPerPixel();
    if (bytes != 3 && bytes != 4)
        return 0;
    const GLenum layout = bytes == 3 ? GL_RGB : GL_RGBA;

    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Rows are packed without padding whatever the pixel size.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, layout, GL_UNSIGNED_BYTE,
                 image.pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

// The name a row's picture file is called by: its text in Latin-1, where other characters
// become '?', which stays a plain file name character.
QString regionName(const DataTable& table, int row, int column)
{
    return QString::fromLatin1(table.getCell(row, column).text.toLatin1());
}

// Whether a cell's bytes are a region name that needs no conversion and passes as a file name:
// printable ASCII without a folder separator, and not "." or "..".
bool isPlainAscii(std::string_view bytes)
{
    if (bytes.empty() || bytes == "." || bytes == "..")
        return false;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u >= 128 || c == '/' || c == '\\')
            return false;
    }
    return true;
}

// A name as it can be shown on one line of output.
QByteArray printable(const QString& name)
{
    QByteArray text = name.toLocal8Bit();
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32)
            c = '?';
    return text;
}

} // namespace

planeMap::planeMap() = default;

planeMap::~planeMap()
{
    if (mapTexture != 0)
        glDeleteTextures(1, &mapTexture);
    if (fillTexture != 0)
        glDeleteTextures(1, &fillTexture);
    if (outlineTexture != 0)
        glDeleteTextures(1, &outlineTexture);
    for (unsigned int name : pictureTextures)
        if (name != 0)
            glDeleteTextures(1, &name);
}

int planeMap::column(std::size_t i) const
{
    return i < columns.size() ? columns[i] : -1;
}

void planeMap::setData(std::vector<int> newColumns, const std::shared_ptr<const DataTable>& source)
{
    columns = std::move(newColumns);
    table = source;

    // a map set beside the data file comes first; its folders are listed once, not asked about
    // for every row
    const QString dataFolder = table ? table->mapSetFolder : QString();
    const std::shared_ptr<const MapPictureFiles> files = MapPictureFiles::of(dataFolder);
    TargaImage map;
    if (const QByteArray mapPath = files->path(QStringLiteral("map/usa.tga")); !mapPath.isEmpty())
        map.load(mapPath.constData());
    mapTexture = uploadPicture(map);
    regionPictures = std::make_unique<RegionPictures>(
        RegionPictures::budgetFor(int64_t(map.width) * map.height));
    map.release();

    rowSlots.clear();
    bool anyPicture = false;
    int offMap = 0;
    int read = 0;
    // With the debug lines on, each file looked for is named once, found or not.
    const bool announce = mapPictureLog().isDebugEnabled();
    QSet<QString> announced;
    const int rows = itemCount();
    for (int row = 0; row < rows; ++row) {
        int slot = -1;
        const bool placed = MapLayout::hasAnchor(itemPoint(row));
        const std::string_view bytes = table->textBytes(row, column(0));
        if (placed && !announce && isPlainAscii(bytes) && !files->hasRegion(bytes)) {
            // The common case, answered from the listing without a path: no picture of that
            // name, and the name is one the checks below would pass.
        } else if (table->joined && !placed) {
            // A name the map set lacks: the join has named it already.
            ++offMap;
        } else if (!placed) {
            // Nowhere to put it: the region keeps no picture, dot or link end.
            Diagnostics::out("\n%s", printable(MapLayout::anchorNote(*table, column(0), column(1),
                                                                     column(2), row))
                                         .constData());
        } else if (const QString name = regionName(*table, row, column(0));
                   MapLayout::isPlainFileName(name)) {
            // Each picture file is read, announced and uploaded once; later rows share it.
            const QString fileName = QStringLiteral("map/") + name + QStringLiteral(".tga");
            const QByteArray path = files->path(fileName);
            if (path.isEmpty()) {
                if (announce && !announced.contains(fileName)) {
                    announced.insert(fileName);
                    Diagnostics::out("\nload %s (no such picture)",
                                     fileName.toLocal8Bit().constData());
                }
            } else {
                const RegionPictures::Lookup found = regionPictures->find(fileName, path);
                slot = found.slot;
                if (found.first) {
                    if (announce)
                        Diagnostics::out("\nload %s", fileName.toLocal8Bit().constData());
                    if (!found.refusal.isEmpty())
                        Diagnostics::out("\n%s", found.refusal.toLocal8Bit().constData());
                    if (slot >= 0) {
                        ++read;
                        pictureTextures.push_back(uploadPicture(regionPictures->image(slot)));
                    }
                }
            }
        } else {
            // Never turned into a path: the region keeps no picture and cannot be picked.
            Diagnostics::warn(QStringLiteral("skip region \"%1\": not a plain file name")
                                  .arg(QString::fromLocal8Bit(printable(name))));
        }
        if (slot >= 0 && !anyPicture) {
            anyPicture = true;
            rowSlots.assign(static_cast<std::size_t>(row), -1);
        }
        if (anyPicture)
            rowSlots.push_back(slot);
    }
    if (offMap > 0)
        Diagnostics::out("\n%d of %d rows are not on the map: the map set lacks their names",
                         offMap, rows);
    Diagnostics::out("\n%d region %s loaded for %d rows", read, read == 1 ? "picture" : "pictures",
                     rows);
    rowSlots.shrink_to_fit();
    regionPictures->forgetNames();
    // A picture without alpha says nothing of the region's size: its dot stays whole.
    slotDots.clear();
    for (int slot = 0; slot < regionPictures->count(); ++slot) {
        const RegionMask mask(pictureOf(regionPictures->image(slot)));
        slotDots.push_back(
            static_cast<uint8_t>(mask.isEmpty() ? largestDot : mask.dotSize(largestDot)));
    }
    // the outlines are read when first drawn, from where the map came from
    outlinePath = files->path(QStringLiteral("map/usa-outlines.tga"));
    if (!outlinePath.isEmpty())
        outlinePath =
            QFile::encodeName(QFileInfo(QFile::decodeName(outlinePath)).absoluteFilePath());
    if (style.colourColumn >= 0)
        makeFill();
    base.drop();
}

MapLayout::Picture planeMap::picture(int row) const
{
    MapLayout::Picture p = pictureOf(*regionImage(row));
    const Point3 anchor = itemPoint(row);
    p.anchorX = anchor.x;
    p.anchorY = anchor.y;
    return p;
}

int planeMap::dotSize(int row) const
{
    const int slot = pictureSlot(row);
    if (slot < 0 || static_cast<size_t>(slot) >= slotDots.size())
        return largestDot;
    return slotDots[static_cast<size_t>(slot)];
}

void planeMap::makeFill()
{
    const int column = style.colourColumn;
    colours = ColourScale::forColumn(*table, column, style.classing, style.classes);
    bool missingRow = false;
    std::vector<uint8_t> rgba = RegionFill::paint(
        static_cast<int>(rowSlots.size()),
        [this](int row) {
            return pictureSlot(row) < 0 ? RegionMask(MapLayout::Picture{})
                                        : RegionMask(picture(row));
        },
        [this, column, &missingRow](int row) {
            const int type = table->getType(row, column);
            const bool number = type == ColumnType::Float || type == ColumnType::Percent;
            const double value =
                number ? table->getValue(row, column) : std::numeric_limits<double>::quiet_NaN();
            missingRow = missingRow || !std::isfinite(value);
            return colours.colourOf(value);
        });
    // The legend's corner: the one with the fewest texels of the rows' regions, room kept for
    // a "no data" line.
    const std::array<float, 4> corner = RegionFill::emptiestCorner(
        rgba, ColourLegend::boxWidth, ColourLegend::heightFor(colours, true));
    // The map's land that no row's region covers has no value either: grey, as missing values.
    int uncovered = 0;
    if (mapTexture != 0) {
        GLint w = 0;
        GLint h = 0;
        glBindTexture(GL_TEXTURE_2D, mapTexture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        if (w == RegionMask::planeWidth && h == RegionMask::planeHeight) {
            std::vector<uint8_t> land(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, land.data());
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            uncovered = RegionFill::paintUncovered(rgba, land, ColourScale::missingColour());
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    noData = missingRow || uncovered >= RegionFill::leastUncovered;
    glGenTextures(1, &fillTexture);
    glBindTexture(GL_TEXTURE_2D, fillTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, RegionMask::planeWidth, RegionMask::planeHeight, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    font.create(-1, "Arial", 400);
    // as tall as its lines, from the corner's edge
    const float height = ColourLegend::heightFor(colours, noData);
    const bool top = corner[3] > RegionMask::planeHeight / 2.0f;
    legendPlace = {corner[0], top ? corner[3] - height : corner[1], corner[2],
                   top ? corner[3] : corner[1] + height};
}

std::array<float, 4> planeMap::legendBox() const
{
    return legendPlace;
}

void planeMap::drawLegend()
{
    if (style.colourColumn < 0)
        return;
    const auto column = static_cast<size_t>(style.colourColumn);
    const std::array<float, 4> box = legendBox();
    const ColourLegend legend(
        colours, column < table->columnNames.size() ? table->columnNames[column] : QString(),
        {box[0], box[1], box[2], box[3]},
        [this](const QString& text) {
            return font.width(text.toLatin1().constData()) * ColourLegend::textSize;
        },
        noData);
    legend.draw(font);
}

void planeMap::drawOutlines()
{
    if (!outlinesRead) {
        outlinesRead = true;
        TargaImage lines;
        if (!outlinePath.isEmpty())
            lines.load(outlinePath.constData());
        if (lines.width == RegionMask::planeWidth && lines.height == RegionMask::planeHeight &&
            lines.storedBytesPerPixel() == 4)
            outlineTexture = uploadPicture(lines);
        if (outlineTexture != 0) {
            // one line per texel, as the fill: no blur between them
            glBindTexture(GL_TEXTURE_2D, outlineTexture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
    }
    if (outlineTexture == 0)
        return;
    glBindTexture(GL_TEXTURE_2D, outlineTexture);
    TexturedQuad::draw(0.0f, 0.0f, 1.0f, 1.0f);
}

bool planeMap::dotsGiveWay() const
{
    return style.dots == MapDots::Auto && style.colourColumn >= 0;
}

bool planeMap::showsDot(int row) const
{
    if (style.dots == MapDots::None)
        return false;
    if (!dotsGiveWay())
        return true;
    return row == highlighted || isPicked(row) || isLinked(row);
}

int planeMap::itemCount() const
{
    return table ? table->getRowCount() : 0;
}

Point3 planeMap::itemPoint(int item) const
{
    return table ? MapLayout::anchor(*table, column(1), column(2), item) : Point3{};
}

std::vector<Point3> planeMap::anchors() const
{
    std::vector<Point3> points;
    points.reserve(static_cast<std::size_t>(itemCount()));
    for (int row = 0; row < itemCount(); ++row)
        points.push_back(itemPoint(row));
    return points;
}

int planeMap::pictureSlot(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= rowSlots.size())
        return -1;
    return rowSlots[static_cast<std::size_t>(row)];
}

const TargaImage* planeMap::regionImage(int row) const
{
    static const TargaImage none;
    return regionPictures ? &regionPictures->image(pictureSlot(row)) : &none;
}

unsigned int planeMap::regionTexture(int row) const
{
    const int slot = pictureSlot(row);
    return slot >= 0 && static_cast<std::size_t>(slot) < pictureTextures.size()
               ? pictureTextures[static_cast<std::size_t>(slot)]
               : 0u;
}

void planeMap::drawContent()
{
    if (!picked.empty()) {
        drawPicked();
        return;
    }
    if (!base.copyInto([this] { drawLayer(-1, !dotsGiveWay()); })) {
        drawMap(highlighted);
        return;
    }
    if (dotsGiveWay()) {
        // The kept map has no dots: the lit region, and the dots of the rows lit now.
        glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT);
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_TEXTURE_2D);
        if (regionTexture(highlighted) != 0) {
            drawRegion(highlighted);
            drawOutlines();
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        constexpr float everywhere = std::numeric_limits<float>::infinity();
        drawDots({-everywhere, -everywhere, everywhere, everywhere});
        drawLegend();
        glPopAttrib();
        return;
    }
    if (regionTexture(highlighted) == 0)
        return;
    // Dots are opaque and all red, so drawing one again changes nothing but what the region's
    // picture covered: only those within reach of it (a dot is five pixels wide) are drawn.
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    const std::array<float, 4> box = drawRegion(highlighted);
    drawOutlines();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    const float reachU = 4.0f / 1024.0f;
    const float reachV = 4.0f / 768.0f;
    drawDots({box[0] - reachU, box[1] - reachV, box[2] + reachU, box[3] + reachV});
    // The legend is opaque and lies over everything: drawn again where the region reached it.
    const std::array<float, 4> legend = legendBox();
    if (box[0] * 1024.0f < legend[2] && legend[0] < box[2] * 1024.0f &&
        box[1] * 768.0f < legend[3] && legend[1] < box[3] * 768.0f)
        drawLegend();
    glPopAttrib();
}

void planeMap::drawPicked()
{
    if (!base.copyInto([this] { drawLayer(-1, !dotsGiveWay()); }))
        drawLayer(-1, !dotsGiveWay());
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    for (int row : picked)
        if (regionTexture(row) != 0)
            drawRegion(row);
    drawOutlines();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    constexpr float everywhere = std::numeric_limits<float>::infinity();
    drawDots({-everywhere, -everywhere, everywhere, everywhere});
    if (dotsGiveWay())
        drawLegend();
    glPopAttrib();
}

void planeMap::drawMap(int lit)
{
    drawLayer(lit, true);
}

void planeMap::drawLayer(int lit, bool dots)
{
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    // Without a map picture the clear colour stays under the dots.
    if (mapTexture != 0) {
        glBindTexture(GL_TEXTURE_2D, mapTexture);
        TexturedQuad::draw(0.0f, 0.0f, 1.0f, 1.0f);
    }
    if (fillTexture != 0) {
        glBindTexture(GL_TEXTURE_2D, fillTexture);
        TexturedQuad::draw(0.0f, 0.0f, 1.0f, 1.0f);
    }
    if (regionTexture(lit) != 0)
        drawRegion(lit);
    drawOutlines();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    constexpr float everywhere = std::numeric_limits<float>::infinity();
    if (dots)
        drawDots({-everywhere, -everywhere, everywhere, everywhere});
    drawLegend();
    glPopAttrib();
}

std::array<float, 4> planeMap::drawRegion(int row)
{
    const TargaImage* image = regionImage(row);
    const Point3 anchor = itemPoint(row);
    const float w = image->width / 1024.0f;
    const float t = image->height / 768.0f;
    glBindTexture(GL_TEXTURE_2D, regionTexture(row));
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(anchor.x - w / 2.0f, anchor.y - t / 2.0f, 0.0f);
    TexturedQuad::draw(0.0f, 0.0f, w, t);
    glPopMatrix();
    return {anchor.x - w / 2.0f, anchor.y - t / 2.0f, anchor.x + w / 2.0f, anchor.y + t / 2.0f};
}

void planeMap::drawDots(const std::array<float, 4>& box)
{
    glColor3f(1.0f, 0.0f, 0.0f);
    // Dots of one size at a time, the largest first; a map whose regions all take the largest
    // draws them all in one pass, in row order. Each pass is one array of points: a million
    // dots cost one call, not a million.
    std::vector<float> points;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    for (int size = largestDot; size >= 1; --size) {
        if (slotDots.empty() && size != largestDot)
            break;
        points.clear();
        const int rows = itemCount();
        // every row's dot, unless dots give way to the links (or there are none)
        const bool everyDot = style.dots != MapDots::None && !dotsGiveWay();
        for (int row = 0; row < rows; ++row) {
            if ((!slotDots.empty() && dotSize(row) != size) || (!everyDot && !showsDot(row)))
                continue;
            const Point3 p = itemPoint(row);
            if (!(MapLayout::hasAnchor(p) && box[0] <= p.x && p.x <= box[2] && box[1] <= p.y &&
                  p.y <= box[3]))
                continue;
            points.push_back(p.x);
            points.push_back(p.y);
        }
        if (points.empty())
            continue;
        if (points.size() / 2 >= splatDots && splatDotsOf(points, size))
            continue;
        glPointSize(static_cast<float>(size));
        glVertexPointer(2, GL_FLOAT, 0, points.data());
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points.size() / 2));
    }
    glPopClientAttrib();
}

bool planeMap::splatDotsOf(const std::vector<float>& points, int size)
{
    // Only where plane units go straight to the target's pixels: the plain 0 to 1 projection of
    // a redraw and an untouched modelview. Elsewhere the driver draws the points.
    GLint viewport[4] = {0, 0, 0, 0};
    GLfloat projection[16];
    GLfloat modelview[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    const GLfloat ortho[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        if (std::fabs(projection[i] - ortho[i]) > 1e-6f ||
            std::fabs(modelview[i] - identity[i]) > 1e-6f)
            return false;
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return false;
    DotSquares squares(viewport[2], viewport[3]);
    for (size_t i = 0; i + 1 < points.size(); i += 2)
        squares.add(points[i] * float(viewport[2]), points[i + 1] * float(viewport[3]), size);
    const std::vector<std::uint8_t> rgba = squares.rgba(255, 0, 0);
    GLuint picture = 0;
    glGenTextures(1, &picture);
    glBindTexture(GL_TEXTURE_2D, picture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, viewport[2], viewport[3], 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    // each texel on its own pixel; opaque red over, clear elsewhere, as the points would be
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    TexturedQuad::draw(0.0f, 0.0f, 1.0f, 1.0f);
    glPopAttrib();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &picture);
    return true;
}

void planeMap::hitTest(float u, float v)
{
    highlighted = itemAt(u, v);
}

int planeMap::itemAt(float u, float v) const
{
    // The first row, in row order, whose picture is opaque there; rows without one never are.
    for (std::size_t row = 0; row < rowSlots.size(); ++row) {
        const int slot = rowSlots[row];
        if (slot < 0)
            continue;
        if (MapLayout::opaqueAt(picture(static_cast<int>(row)), u, v))
            return static_cast<int>(row);
    }
    return -1;
}
