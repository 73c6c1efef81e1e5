#pragma once

// The view's own OpenGL calls. They live apart from GLWidget because GLEW's header and Qt's
// context header do not go in one source file.
namespace ViewGL {

// Loads the extension entry points and sets the fixed state: blending, less-or-equal depth
// test, white clear colour. Writes the loader's error to standard output and error on failure.
void initialise();
// Viewport in device pixels and a 60-degree perspective for the widget's logical size.
void setProjection(int width, int height, int pixelWidth, int pixelHeight);
void clearFrame();

} // namespace ViewGL
