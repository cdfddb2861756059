// The one include for OpenGL. Prototypes come straight from the system's GL library, no loader. Calls
// stay inside the OpenGL ES 3.0 subset so that the WebGL 2 build reuses the renderer.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>
#endif
