#include "common/OpenGL.h"

#include "planes/planeBase.h"

#include "common/Diagnostics.h"
#include "planes/GLCapabilities.h"

namespace {

struct IconPlacement
{
    const char* path;
    int pixelX;
    int pixelY;
};

// Book and garage are the turning grips along the left and bottom edges, drag the move handle
// in the centre, delete and zoom sit in the top-right corner.
constexpr IconPlacement iconPlacements[5] = {
    {"nav/book.tga", 0, 0},       {"nav/garage.tga", 0, 0},   {"nav/drag.tga", 384, 256},
    {"nav/delete.tga", 950, 700}, {"nav/zoom.tga", 890, 700},
};

} // namespace

planeBase::planeBase()
{
    for (int i = 0; i < 5; ++i)
        icons[i].loadImage(&needsRedraw, iconPlacements[i].path, iconPlacements[i].pixelX,
                           iconPlacements[i].pixelY);
    createRenderTarget();
}

planeBase::~planeBase()
{
    if (texture != 0)
        glDeleteTextures(1, &texture);
    if (framebuffer != 0 && glDeleteFramebuffers)
        glDeleteFramebuffers(1, &framebuffer);
    // The icons delete their textures as the array goes, last icon first.
}

void planeBase::createRenderTarget()
{
    // The framebuffer-object entry points are there with OpenGL 3.0 or ARB_framebuffer_object.
    if (!GLCapabilities::current().framebufferObjects) {
        Diagnostics::out("\nFramebuffer Objects nicht verfuegbar");
        return;
    }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1024, 768, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    targetReady = true;
}

void planeBase::setData(std::vector<int>, const std::shared_ptr<const DataTable>&) {}

int planeBase::itemAt(float, float) const
{
    return -1;
}

void planeBase::attachData(std::vector<int> columns, const std::shared_ptr<const DataTable>& table,
                           GLWidget* v)
{
    view = v;
    setData(std::move(columns), table);
    hasData = true;
}

void planeBase::setPosition(float x, float y, float z)
{
    posX = x;
    posY = y;
    posZ = z;
}

void planeBase::setRotation(float rotXDegrees, float rotYDegrees)
{
    rotX = rotXDegrees;
    rotY = rotYDegrees;
}

void planeBase::setPose(const PlanePose& p)
{
    posX = p.x;
    posY = p.y;
    posZ = p.z;
    rotX = p.rotX;
    rotY = p.rotY;
}

Point3 planeBase::centerInWorld() const
{
    return PlaneGeometry::centerInWorld(pose());
}

float planeBase::centerDepth() const
{
    return centerInWorld().z;
}

int planeBase::itemCount() const
{
    return static_cast<int>(itemPoints.size());
}

Point3 planeBase::itemPoint(int item) const
{
    if (item < 0 || item >= static_cast<int>(itemPoints.size()))
        return {};
    return itemPoints[static_cast<size_t>(item)];
}

std::vector<Point3> planeBase::anchors() const
{
    return itemPoints;
}

Point3 planeBase::itemInWorld(int item) const
{
    if (item < 0 || item >= itemCount()) {
        Diagnostics::out("\nError: point not found!");
        return {-1.0f, -1.0f, -1.0f};
    }
    const Point3 p = itemPoint(item);
    return PlaneGeometry::localToWorld(pose(), PlaneGeometry::planeUnitsToLocal(p.x, p.y));
}

void planeBase::drawDepthQuad()
{
    glColor4f(1.0f, 0.0f, 0.0f, 0.0f);
    drawRectangle();
}

void planeBase::drawRectangle() const
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(posX, posY, posZ);
    glRotatef(rotY, 0.0f, 1.0f, 0.0f);
    glRotatef(rotX, 1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-4.0f, -3.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(0.0f, -3.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-4.0f, 0.0f, 0.0f);
    glEnd();
}
