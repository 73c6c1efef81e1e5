#include "common/OpenGL.h"

#include "view/ViewGL.h"

#include "common/Diagnostics.h"
#include "planes/GLCapabilities.h"

namespace ViewGL {

void initialise()
{
    const GLenum status = glewInit();
    if (status != GLEW_OK) {
        Diagnostics::out("Error initializing GLEW");
        Diagnostics::err("Error initializing GLEW: %s\n",
                         reinterpret_cast<const char*>(glewGetErrorString(status)));
    }
    const GLCapabilities capabilities = GLCapabilities::current();
    // Said once per process: a view that moves to another window initialises again.
    static bool told = false;
    const QString missing = capabilities.missingLine();
    if (!missing.isEmpty() && !told) {
        told = true;
        Diagnostics::out("\n%s\n", missing.toUtf8().constData());
    }
    setFixedState(capabilities);
}

void setFixedState(const GLCapabilities& capabilities)
{
    glEnable(GL_BLEND);
    // Colours blend source-alpha over one-minus-source-alpha; coverage adds up instead, so a
    // translucent shape never makes what lies under it more see-through. That keeps a plane's
    // picture opaque under its icons, and the view's own picture opaque for the compositor.
    if (capabilities.separateBlend)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
}

void setProjection(int width, int height, int pixelWidth, int pixelHeight)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, pixelWidth, pixelHeight);
    gluPerspective(60.0, static_cast<double>(width) / static_cast<double>(height > 0 ? height : 1),
                   1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
}

void clearFrame()
{
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace ViewGL
