// The one include for OpenGL. Prototypes come straight from the system's GL library, no loader. Calls
// stay inside the OpenGL ES 3.0 subset so that a WebGL2 build can reuse the renderer.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>
