/*
 * Loads a picture into an OpenGL texture and draws it as a quad whose opacity follows the icon's
 * state. loadImage() has to run before draw(), as it sets the texture, the position and the size.
 * setState() only records the state and raises the owner's redraw flag; the opacity is worked out
 * at the next draw.
 */
#include "common/OpenGL.h"

#include "planes/PlaneIcon.h"

#include "common/SceneTypes.h"
#include "planes/ResourcePath.h"
#include "planes/TargaImage.h"
#include "planes/TexturedQuad.h"

#include <QString>

PlaneIcon::~PlaneIcon()
{
    // Deleting acts on the current context, so the one that holds the texture must be current
    // here.
    if (texture != 0)
        glDeleteTextures(1, &texture);
}

void PlaneIcon::loadImage(bool* flag, const char* path, int pixelX, int pixelY)
{
    // Only the pointer is kept, so the flag must outlive later setState() calls.
    redrawFlag = flag;
    x = static_cast<float>(pixelX) / 1024.0f;
    y = static_cast<float>(pixelY) / 768.0f;

    TargaImage image;
    image.load(ResourcePath::resolveLocal8Bit(QString::fromLatin1(path)).constData());
    width = static_cast<float>(image.width) / 1024.0f;
    height = static_cast<float>(image.height) / 768.0f;

    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The upload layout follows the bytes the reader stored per pixel: a grey picture keeps
    // its file's three or four bytes while it reports 8 bits.
    const int bytes = image.storedBytesPerPixel();
    const bool usable = bytes == 3 || bytes == 4;
    const GLenum layout = bytes == 3 ? GL_RGB : GL_RGBA;
    // Rows are tightly packed: five 3-byte pixels take 15 bytes, which the default alignment of 4
    // would read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, usable ? image.width : 0, usable ? image.height : 0, 0,
                 layout, GL_UNSIGNED_BYTE, usable ? image.pixels : nullptr);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    image.release();
}

void PlaneIcon::setState(int s)
{
    if (s == state)
        return;
    state = s;
    if (redrawFlag)
        *redrawFlag = true;
}

namespace {

float iconOpacity(int state)
{
    switch (state) {
    case IconState::Shown:
        return 0.7f;
    case IconState::Lit:
        return 1.0f;
    default:
        return 0.0f;
    }
}

} // namespace

void PlaneIcon::draw()
{
    alpha = iconOpacity(state);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    TexturedQuad::draw(x, y, x + width, y + height);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}
