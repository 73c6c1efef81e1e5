#include "common/OpenGL.h"

#include "planes/planeMap.h"

#include "common/Diagnostics.h"
#include "data/DataTable.h"
#include "planes/ColourLegend.h"
#include "planes/RegionFill.h"
#include "planes/RegionMask.h"
#include "planes/RegionPictures.h"
#include "planes/ResourcePath.h"
#include "planes/TargaImage.h"
#include "planes/TexturedQuad.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <limits>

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

    // a map set beside the data file comes first
    const QString dataFolder = table ? table->mapSetFolder : QString();
    TargaImage map;
    map.load(
        ResourcePath::resolveMapPicture(QStringLiteral("map/usa.tga"), dataFolder).constData());
    mapTexture = uploadPicture(map);
    regionPictures = std::make_unique<RegionPictures>(
        RegionPictures::budgetFor(int64_t(map.width) * map.height));
    map.release();

    rowSlots.clear();
    bool anyPicture = false;
    int offMap = 0;
    const int rows = itemCount();
    for (int row = 0; row < rows; ++row) {
        // Non-Latin-1 characters become '?', which stays a plain file name character.
        const QString name = QString::fromLatin1(table->getCell(row, column(0)).text.toLatin1());
        int slot = -1;
        if (table->joined && !MapLayout::hasAnchor(itemPoint(row))) {
            // A name the map set lacks: the join has named it already.
            ++offMap;
        } else if (!MapLayout::hasAnchor(itemPoint(row))) {
            // Nowhere to put it: the region keeps no picture, dot or link end.
            Diagnostics::out("\n%s", printable(MapLayout::anchorNote(*table, column(0), column(1),
                                                                     column(2), row))
                                         .constData());
        } else if (MapLayout::isPlainFileName(name)) {
            // Each picture file is read, announced and uploaded once; later rows share it.
            const QString fileName = QStringLiteral("map/") + name + QStringLiteral(".tga");
            const RegionPictures::Lookup found = regionPictures->find(
                fileName, ResourcePath::resolveMapPicture(fileName, dataFolder));
            slot = found.slot;
            if (found.first) {
                Diagnostics::out("\nload %s", fileName.toLocal8Bit().constData());
                if (!found.refusal.isEmpty())
                    Diagnostics::out("\n%s", found.refusal.toLocal8Bit().constData());
                if (slot >= 0)
                    pictureTextures.push_back(uploadPicture(regionPictures->image(slot)));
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
    outlinePath =
        QFile::encodeName(QFileInfo(QFile::decodeName(ResourcePath::resolveMapPicture(
                                        QStringLiteral("map/usa-outlines.tga"), dataFolder)))
                              .absoluteFilePath());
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
    // draws them all in one pass, in row order.
    for (int size = largestDot; size >= 1; --size) {
        if (slotDots.empty() && size != largestDot)
            break;
        bool any = false;
        for (int row = 0; row < itemCount(); ++row) {
            if (dotSize(row) != size || !showsDot(row))
                continue;
            const Point3 p = itemPoint(row);
            if (!(MapLayout::hasAnchor(p) && box[0] <= p.x && p.x <= box[2] && box[1] <= p.y &&
                  p.y <= box[3]))
                continue;
            if (!any) {
                glPointSize(static_cast<float>(size));
                glBegin(GL_POINTS);
                any = true;
            }
            glVertex2f(p.x, p.y);
        }
        if (any)
            glEnd();
    }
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
