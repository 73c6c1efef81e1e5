#pragma once

// GLEW must come before any other OpenGL header, Qt's included: every source file that makes
// OpenGL calls includes this header first.
#include <GL/glew.h>

#include <GL/glu.h>
