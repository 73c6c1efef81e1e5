#include "common/OpenGL.h"

#include "planes/planeMap.h"

#include "common/Diagnostics.h"
#include "data/DataTable.h"
#include "planes/RegionPictures.h"
#include "planes/ResourcePath.h"
#include "planes/TargaImage.h"

#include <cmath>

namespace {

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
    for (unsigned int name : pictureTextures)
        if (name != 0)
            glDeleteTextures(1, &name);
}

void planeMap::setData(std::vector<int> columns, const std::shared_ptr<const DataTable>& table)
{
    const auto column = [&columns](size_t i) { return i < columns.size() ? columns[i] : -1; };

    // a map set beside the data file comes first
    const QString dataFolder = table ? table->mapSetFolder : QString();
    TargaImage map;
    map.load(
        ResourcePath::resolveMapPicture(QStringLiteral("map/usa.tga"), dataFolder).constData());
    mapTexture = uploadPicture(map);
    regionPictures = std::make_unique<RegionPictures>(
        RegionPictures::budgetFor(int64_t(map.width) * map.height));
    map.release();

    std::vector<QString> anchorNotes;
    if (table)
        itemPoints = MapLayout::anchors(*table, column(0), column(1), column(2), anchorNotes);
    const int rows = static_cast<int>(itemPoints.size());
    for (int row = 0; row < rows; ++row) {
        // Non-Latin-1 characters become '?', which stays a plain file name character.
        const QString name = QString::fromLatin1(table->getCell(row, column(0)).text.toLatin1());
        int slot = -1;
        if (!anchorNotes[static_cast<size_t>(row)].isEmpty()) {
            // Nowhere to put it: the region keeps no picture, dot or link end.
            Diagnostics::out("\n%s", printable(anchorNotes[static_cast<size_t>(row)]).constData());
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
                pictureTextures.push_back(uploadPicture(regionPictures->image(slot)));
            }
        } else {
            // Never turned into a path: the region keeps no picture and cannot be picked.
            Diagnostics::warn(QStringLiteral("skip region \"%1\": not a plain file name")
                                  .arg(QString::fromLocal8Bit(printable(name))));
        }
        regionTextures.push_back(slot >= 0 ? pictureTextures[static_cast<size_t>(slot)] : 0u);
        regionImages.push_back(&regionPictures->image(slot));
    }
}

std::vector<MapLayout::Picture> planeMap::pictures() const
{
    std::vector<MapLayout::Picture> result;
    for (size_t i = 0; i < regionImages.size() && i < itemPoints.size(); ++i) {
        const TargaImage* image = regionImages[i];
        MapLayout::Picture p;
        p.anchorX = itemPoints[i].x;
        p.anchorY = itemPoints[i].y;
        if (image) {
            p.width = image->width;
            p.height = image->height;
            p.bitsPerPixel = image->bitsPerPixel;
            p.pixels = image->pixels;
            p.size = image->size;
        }
        result.push_back(p);
    }
    return result;
}

void planeMap::drawContent()
{
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    // Without a map picture the clear colour stays under the dots.
    if (mapTexture != 0) {
        glBindTexture(GL_TEXTURE_2D, mapTexture);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(1.0f, 0.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(1.0f, 1.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(0.0f, 1.0f);
        glEnd();
    }

    const size_t h = static_cast<size_t>(highlighted);
    if (highlighted >= 0 && h < regionTextures.size() && h < regionImages.size() &&
        h < itemPoints.size() && regionTextures[h] != 0) {
        const float w = regionImages[h]->width / 1024.0f;
        const float t = regionImages[h]->height / 768.0f;
        glBindTexture(GL_TEXTURE_2D, regionTextures[h]);
        glPushMatrix();
        glLoadIdentity();
        glTranslatef(itemPoints[h].x - w / 2.0f, itemPoints[h].y - t / 2.0f, 0.0f);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(w, 0.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(w, t);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(0.0f, t);
        glEnd();
        glPopMatrix();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);

    glColor3f(1.0f, 0.0f, 0.0f);
    glPointSize(5.0f);
    glBegin(GL_POINTS);
    for (const Point3& p : itemPoints)
        if (MapLayout::hasAnchor(p))
            glVertex2f(p.x, p.y);
    glEnd();
    glPopAttrib();
}

void planeMap::hitTest(float u, float v)
{
    highlighted = itemAt(u, v);
}

int planeMap::itemAt(float u, float v) const
{
    return MapLayout::hitTest(pictures(), u, v);
}
