#pragma once

struct GLCapabilities;

// The view's own OpenGL calls. They live apart from GLWidget because GLEW's header and Qt's
// context header do not go in one source file.
namespace ViewGL {

// Loads the extension entry points and sets the fixed state: blending, less-or-equal depth
// test, white clear colour. Writes the loader's error to standard output and error on failure,
// and once per process a line naming what the drawing needs and did not get.
void initialise();
// Blending and depth test as far as the capabilities allow; never calls a missing entry point.
void setFixedState(const GLCapabilities& capabilities);
// Viewport in device pixels and a 60-degree perspective for the widget's logical size.
void setProjection(int width, int height, int pixelWidth, int pixelHeight);
void clearFrame();

} // namespace ViewGL
