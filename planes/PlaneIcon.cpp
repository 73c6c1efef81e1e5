#include "view/OpenGL.h"

#include "planes/PlaneIcon.h"

#include "planes/ResourcePath.h"
#include "planes/TargaImage.h"

#include <QString>

PlaneIcon::~PlaneIcon()
{
    if (texture != 0)
        glDeleteTextures(1, &texture);
}

void PlaneIcon::loadImage(bool* flag, const char* path, int pixelX, int pixelY)
{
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
    // A picture without alpha goes up in its own three-byte layout.
    const GLenum layout = image.bitsPerPixel == 24 ? GL_RGB : GL_RGBA;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.pixels ? image.width : 0,
                 image.pixels ? image.height : 0, 0, layout, GL_UNSIGNED_BYTE, image.pixels);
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
