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
extern const char* const kSkyFragment;       // looks a panorama up in u_texture with PANORAMA defined
// The sky's fragment stage: the gradient from the grid's corners, or the panorama per pixel.
std::string sky_fragment(bool panorama);
constexpr int kSkyColumns = 32, kSkyRows = 18;   // the sky's grid over the viewport
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
extern const char* const kStretchVertex;     // a triangle over the viewport, uv 0..1 across it
extern const char* const kStretchFragment;   // u_picture, smoothed

}  // namespace engine::gl::shaders
