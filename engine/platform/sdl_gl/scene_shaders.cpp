#include "engine/platform/sdl_gl/scene_shaders.h"

#include <string_view>

namespace engine::gl::shaders {

namespace {

// A shader source with "#define NAME" after its version line.
std::string with_define(const char* source, const char* name) {
    const std::string_view text(source);
    const std::size_t      line_end = text.find('\n') + 1;
    std::string            out(text.substr(0, line_end));
    out += "#define ";
    out += name;
    out += '\n';
    out += text.substr(line_end);
    return out;
}

}  // namespace

const char* const kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 a_model;          // per instance
layout(location = 7) in mat3 a_normal_matrix;  // per instance: inverse transpose of the model
layout(location = 10) in vec4 a_colour;        // per instance: the material's colour
uniform mat4 u_view_projection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
flat out vec4 v_colour;
void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    v_world  = world.xyz;
    v_normal = a_normal_matrix * a_normal;
    v_uv     = a_uv;
    v_colour = a_colour;
    gl_Position = u_view_projection * world;
}
)";

const char* const kSurfaceFragment = R"(#version 330 core
precision mediump float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
flat in vec4 v_colour;
#ifdef TEXTURED
uniform sampler2D u_texture;
#endif
uniform int   u_lit;
uniform vec3  u_light_direction;   // where the light travels
uniform vec3  u_light_colour;
uniform vec3  u_ambient;
uniform vec3  u_camera;
uniform vec3  u_fog_colour;
uniform vec2  u_fog_range;         // start, end in world units
out vec4 o_colour;
void main() {
#ifdef TEXTURED
    vec4 base = texture(u_texture, v_uv) * v_colour;
#else
    vec4 base = v_colour;   // untextured materials fetch nothing
#endif
    vec3 colour = base.rgb;
    if (u_lit == 1) {
        vec3 n = normalize(v_normal);
        float diffuse = max(dot(n, -u_light_direction), 0.0);
        colour = base.rgb * (u_ambient + u_light_colour * diffuse);
    }
    float distance_to_eye = length(v_world - u_camera);
    float fog = clamp((distance_to_eye - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 0.001), 0.0, 1.0);
    o_colour = vec4(mix(colour, u_fog_colour, fog), base.a);
}
)";

// The sky over the whole viewport at the far plane, as a grid of kSkyColumns × kSkyRows cells
// (two triangles each, from the vertex number alone). The view ray comes from the inverse of the
// camera's rotation and projection. The gradient, the cloud bands and the wide glow around the sun
// are worked out at the grid's corners, where they change slowly, so that a software rasteriser
// runs no transcendental function per pixel; the sun's small bright disc stays per pixel. A
// panorama (PANORAMA) is looked up per pixel.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 u_inverse_view_projection;
uniform vec2 u_grid;              // columns, rows
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun;               // towards the sun, turned with the sky, unit length
uniform vec2 u_turn;              // cos and sin of the sky's turn about the vertical
out vec3 v_ray;
out vec3 v_colour;
void main() {
    const vec2 corners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
    int   cell    = gl_VertexID / 6;
    float columns = u_grid.x;
    vec2  at      = vec2(float(cell % int(columns)), float(cell / int(columns))) + corners[gl_VertexID % 6];
    vec2  corner  = at / u_grid * 2.0 - 1.0;
    vec4 far_point = u_inverse_view_projection * vec4(corner, 1.0, 1.0);
    v_ray = far_point.xyz / far_point.w;
    vec3 ray = normalize(v_ray);
    vec3 r = vec3(u_turn.x * ray.x - u_turn.y * ray.z, ray.y, u_turn.y * ray.x + u_turn.x * ray.z);
    vec3 colour;
    if (r.y >= 0.0) {
        colour = mix(u_horizon, u_zenith, pow(r.y, 0.6));
        // Soft cloud bands that turn with the sky.
        float azimuth = atan(r.x, r.z);
        float band = sin(azimuth * 5.0 + sin(azimuth * 3.0) * 1.5) * 0.5 + 0.5;
        float height = smoothstep(0.02, 0.15, r.y) * (1.0 - smoothstep(0.25, 0.6, r.y));
        colour = mix(colour, vec3(1.0), band * height * 0.45);
    } else {
        colour = mix(u_horizon, u_ground, clamp(-r.y * 4.0, 0.0, 1.0));
    }
    colour += vec3(1.0, 0.9, 0.7) * pow(max(dot(r, u_sun), 0.0), 12.0) * 0.15;
    v_colour = colour;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
precision mediump float;
in highp vec3 v_ray;
in vec3 v_colour;
uniform highp vec3 u_sun;         // towards the sun, turned with the sky, unit length
uniform highp vec2 u_turn;
#ifdef PANORAMA
uniform sampler2D u_texture;
const float PI = 3.14159265;
#endif
out vec4 o_colour;
void main() {
    highp vec3 ray = normalize(v_ray);
    highp vec3 r = vec3(u_turn.x * ray.x - u_turn.y * ray.z, ray.y, u_turn.y * ray.x + u_turn.x * ray.z);
#ifdef PANORAMA
    vec2 uv = vec2(atan(r.x, r.z) / (2.0 * PI) + 0.5, 0.5 - asin(clamp(r.y, -1.0, 1.0)) / PI);
    vec3 colour = texture(u_texture, uv).rgb;
    colour += vec3(1.0, 0.9, 0.7) * pow(max(dot(r, u_sun), 0.0), 12.0) * 0.15;
#else
    vec3 colour = v_colour;
#endif
    highp float glow = max(dot(r, u_sun), 0.0);
    if (glow > 0.98) colour += vec3(1.0, 0.9, 0.7) * pow(glow, 400.0) * 1.5;   // 0.98^400 is below a step of 255
    o_colour = vec4(colour, 1.0);
}
)";

// A flat disc on the ground under a body, faded to nothing at the rim. The mesh is a polygon
// around the unit circle and nothing is discarded, so the depth test runs before the shading.
const char* const kBlobVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 a_model;   // per instance
uniform mat4 u_view_projection;
out vec2 v_uv;
void main() {
    v_uv = a_uv * 2.0 - 1.0;
    gl_Position = u_view_projection * a_model * vec4(a_position, 1.0);
}
)";

const char* const kBlobFragment = R"(#version 330 core
precision mediump float;
in vec2 v_uv;
uniform float u_strength;
out vec4 o_colour;
void main() {
    float d = length(v_uv);
    o_colour = vec4(0.0, 0.0, 0.0, u_strength * (1.0 - smoothstep(0.5, 1.0, d)));
}
)";

// The smaller world picture over the whole screen: one triangle, drawn in parallel by a
// software rasteriser where a framebuffer blit would run on one thread.
const char* const kStretchVertex = R"(#version 330 core
out vec2 v_uv;
void main() {
    v_uv = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(v_uv * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kStretchFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_picture;
out vec4 o_colour;
void main() {
    o_colour = texture(u_picture, v_uv);
}
)";

std::string sky_fragment(bool panorama) { return panorama ? with_define(kSkyFragment, "PANORAMA") : kSkyFragment; }

std::string surface_fragment(bool textured) { return textured ? with_define(kSurfaceFragment, "TEXTURED") : kSurfaceFragment; }

}  // namespace engine::gl::shaders
