// OpenGL 4.5 entry points, declared by Mesa's headers and exported by libGL.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
