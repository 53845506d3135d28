#pragma once
// The OpenGL functions the window draws with: the 3.3 core profile on the desktop, OpenGL ES 3.0
// (WebGL 2) in the browser build. Shaders are written once as "#version 330 core" within the ES
// 3.0 features; shader_source() gives the text to compile on this build.
#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

namespace engine::gl {

// The desktop source as it is; in the browser build its "#version 330 core" line becomes
// "#version 300 es" with high default precisions.
std::string shader_source(const char* source);

}  // namespace engine::gl
