// The peer of bench_window without the engine: a hidden 1280×720 SDL window with an OpenGL 3.3
// core context draws the same scene by hand (a ground plane and 45 × 45 lit cubes in 8 colours,
// one instanced draw per colour, the same camera, light and fog), cleared to a sky colour, then
// swaps. Its frame time is what the GL driver itself needs for that picture; the engine's windowed
// frame is read against it.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <GL/glcorearb.h>

#include "engine/core/math.h"

namespace {

// One benchmark draws nine instanced batches a frame through plain OpenGL and times each frame up
// to the return of the swap. Gl owns the window and context and must be open before any GL call;
// link_program, cube_vertices and scene_batches then supply the shaders, the shared mesh and the
// instance data. The frame lambda leans on state left bound by the set-up: the program, the vertex
// array and, above all, the instance buffer as the current GL_ARRAY_BUFFER. Untimed frames come
// before the measured loop, and the percentiles are taken from the sorted times afterwards.
constexpr int kSide   = 45;
constexpr int kWidth  = 1280;
constexpr int kHeight = 720;

// Normals pass through unscaled. That holds because the scales used are positive and along the
// axes, and each normal lies on an axis; a rotated or slanted shape would need its own normal
// transform.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 a_offset;    // per instance
layout(location = 3) in vec3 a_scale;     // per instance
uniform mat4 u_view_projection;
out vec3 v_world;
out vec3 v_normal;
void main() {
    vec3 world = a_position * a_scale + a_offset;
    v_world  = world;
    v_normal = a_normal;
    gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

// u_light_direction points the way the light travels, hence the minus sign. A top face gets a
// diffuse of about 0.81 and so a brightness of 0.35 + 0.75 * 0.81, about 0.96. Fog is linear in
// distance: at 300 units with a range of 200 to 400, f is 0.5.
const char* const kFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
uniform vec4 u_colour;
uniform vec3 u_light_direction;
uniform vec3 u_camera;
uniform vec3 u_fog_colour;
uniform vec2 u_fog_range;
out vec4 o_colour;
void main() {
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, -u_light_direction), 0.0);
    vec3 colour = u_colour.rgb * (0.35 + 0.75 * diffuse);
    float f = clamp((distance(v_world, u_camera) - u_fog_range.x) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);
    o_colour = vec4(mix(colour, u_fog_colour, f), u_colour.a);
}
)";

// No compile status is read here: a shader that fails to compile makes the link fail, and
// link_program reports that as 0.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint link_program() {
    GLuint program = glCreateProgram();
    GLuint vs = compile(GL_VERTEX_SHADER, kVertex), fs = compile(GL_FRAGMENT_SHADER, kFragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok ? program : 0;
}

// A unit cube centred on the origin (position, normal), 36 vertices.
std::vector<float> cube_vertices() {
    std::vector<float> out;
    const engine::Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const engine::Vec3& n : normals) {
        // u must not be parallel to n, or the cross product would be zero; only the two y faces
        // need the x axis instead.
        const engine::Vec3 u = std::abs(n.y) > 0.5f ? engine::Vec3(1, 0, 0) : engine::Vec3(0, 1, 0);
        // With v = n × u, u × v points back along n, so the corners below run counter-clockwise
        // seen from outside. Face culling is on with GL's default winding and would drop the outer
        // faces otherwise.
        const engine::Vec3 v = glm::cross(n, u);
        const engine::Vec3 c = n * 0.5f;
        const engine::Vec3 corners[6] = {c - u * 0.5f - v * 0.5f, c + u * 0.5f - v * 0.5f, c + u * 0.5f + v * 0.5f,
                                         c - u * 0.5f - v * 0.5f, c + u * 0.5f + v * 0.5f, c - u * 0.5f + v * 0.5f};
        for (const engine::Vec3& p : corners) out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    return out;
}

struct Batch {
    engine::Vec4       colour;
    std::vector<float> instances;   // offset, scale
};

// The cubes and the ground as bench_window places them, one batch per colour (the ground last).
std::vector<Batch> scene_batches() {
    std::vector<Batch> batches(9);
    for (int i = 0; i < 8; ++i) batches[std::size_t(i)].colour = {0.3f + 0.08f * i, 0.8f - 0.07f * i, 0.5f, 1};
    for (int x = 0; x < kSide; ++x)
        for (int z = 0; z < kSide; ++z) {
            // Centres the grid on the origin: kSide / 2 is 22, so x and z run from -66 to 66. The
            // heights cycle through five values from 0.5 to 2.1; x = 1, z = 0 gives 7 % 5 = 2 and
            // so 1.3.
            const engine::Vec3 at((x - kSide / 2) * 3.0f, 0.5f + (x * 7 + z * 3) % 5 * 0.4f, (z - kSide / 2) * 3.0f);
            // Colour follows the diagonals, which spreads the 2025 cubes almost evenly: 252 to 255
            // a batch.
            batches[std::size_t((x + z) % 8)].instances.insert(batches[std::size_t((x + z) % 8)].instances.end(),
                                                               {at.x, at.y, at.z, 1, 1, 1});
        }
    // The ground: a plane of 10 × 10 units scaled by 30, drawn as a flat cube top at y = 0.
    batches[8].colour    = {0.3f, 0.5f, 0.3f, 1};
    // Half the thickness of 0.01 is 0.005, so a centre at -0.005 puts the top face at y = 0.
    batches[8].instances = {0, -0.005f, 0, 300, 0.01f, 300};
    return batches;
}

struct Gl {
    SDL_Window*   window  = nullptr;
    SDL_GLContext context = nullptr;
    ~Gl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    bool open() {
        // Must come before SDL_Init, which picks the video driver. A driver already named in the
        // environment is kept.
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("gl cubes", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return false;
        context = SDL_GL_CreateContext(window);
        if (!context) return false;
        SDL_GL_MakeCurrent(window, context);
        // No waiting for vertical sync, or the frame time would show the display's refresh rate.
        SDL_GL_SetSwapInterval(0);
        return true;
    }
};

void BM_BareGlCubesFrame(benchmark::State& state) {
    Gl gl;
    if (!gl.open()) {
        state.SkipWithError("no OpenGL 3.3 window could be made");
        return;
    }
    const GLuint program = link_program();
    if (!program) {
        state.SkipWithError("the shaders did not link");
        return;
    }
    GLuint vao = 0, mesh = 0, instances = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    const std::vector<float> cube = cube_vertices();
    glGenBuffers(1, &mesh);
    glBindBuffer(GL_ARRAY_BUFFER, mesh);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(cube.size() * sizeof(float)), cube.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glGenBuffers(1, &instances);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (GLuint a : {2u, 3u}) {
        glEnableVertexAttribArray(a);
        // An attribute pointer remembers the buffer bound at the time of the call, so attributes 2
        // and 3 read from instances while 0 and 1 stay on mesh. The offset is 0 for a = 2 and 12
        // bytes for a = 3.
        glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>((a - 2) * 3 * sizeof(float)));
        glVertexAttribDivisor(a, 1);
    }

    const engine::Vec3 eye(0, 25, -80);
    const engine::Mat4 view       = glm::lookAt(eye, engine::Vec3(0), engine::Vec3(0, 1, 0));
    const engine::Mat4 projection = glm::perspective(glm::radians(60.0f), float(kWidth) / kHeight, 0.3f, 400.0f);
    const engine::Mat4 vp         = projection * view;
    const engine::Vec3 light      = glm::normalize(engine::Vec3(0.3f, -0.8f, 0.5f));
    const engine::Vec3 fog(0.74f, 0.82f, 0.9f);
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "u_view_projection"), 1, GL_FALSE, &vp[0][0]);
    glUniform3f(glGetUniformLocation(program, "u_light_direction"), light.x, light.y, light.z);
    glUniform3f(glGetUniformLocation(program, "u_camera"), eye.x, eye.y, eye.z);
    glUniform3f(glGetUniformLocation(program, "u_fog_colour"), fog.x, fog.y, fog.z);
    // The farthest cubes are about 162 units from the eye, so fog touches only the ground; its far
    // corners, about 276 away, get an f of roughly 0.38.
    glUniform2f(glGetUniformLocation(program, "u_fog_range"), 200, 400);
    const GLint colour = glGetUniformLocation(program, "u_colour");
    const std::vector<Batch> batches = scene_batches();
    glViewport(0, 0, kWidth, kHeight);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);

    auto frame = [&] {
        glClearColor(fog.x, fog.y, fog.z, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const Batch& b : batches) {
            glUniform4f(colour, b.colour.r, b.colour.g, b.colour.b, b.colour.a);
            // Writes to instances, still bound from the set-up; binding another array buffer in
            // between would send the data there. Replacing the whole store lets the driver keep
            // the old one for draws still in flight.
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.instances.size() * sizeof(float)), b.instances.data(), GL_STREAM_DRAW);
            glDrawArraysInstanced(GL_TRIANGLES, 0, 36, GLsizei(b.instances.size() / 6));
        }
        SDL_GL_SwapWindow(gl.window);
    };
    for (int i = 0; i < 5; ++i) frame();   // first-use costs stay out of the figures

    std::vector<double> frame_ms;
    double              process_cpu_ms = 0;
    for (auto _ : state) {
        const auto         start     = std::chrono::steady_clock::now();
        const std::clock_t cpu_start = std::clock();
        frame();
        frame_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        process_cpu_ms += 1000.0 * double(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    }
    state.counters["cpu_all_ms"] = process_cpu_ms / double(frame_ms.size());   // the driver's threads too
    std::sort(frame_ms.begin(), frame_ms.end());
    // Needs the sorted vector and at least one sample. The index is cut down, not rounded: with
    // 300 frames p50 is element 149, p90 is 269 and p99 is 296.
    auto percentile = [&](double p) { return frame_ms[static_cast<std::size_t>(p * double(frame_ms.size() - 1))]; };
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p90_ms"] = percentile(0.90);
    state.counters["p99_ms"] = percentile(0.99);
    glDeleteBuffers(1, &instances);
    glDeleteBuffers(1, &mesh);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}
BENCHMARK(BM_BareGlCubesFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
