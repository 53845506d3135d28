#pragma once
// GLSL sources of the scene drawing: lit and unlit surfaces with fog, the procedural sky and the
// blob shadow. "#version 330 core" with only what OpenGL ES 3.0 also offers.
#include <string>

namespace engine::gl::shaders {

extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;   // samples u_texture only with TEXTURED defined
// The surface's fragment stage with or without the texture fetch.
std::string surface_fragment(bool textured);
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;

}  // namespace engine::gl::shaders
