// A windowed frame at 1280×720 of a scene with about 2000 lit cubes on a ground plane under the
// procedural sky, drawn by the OpenGL back end (Mesa's llvmpipe in CI). Reports the frame time's
// percentiles and the share of it spent drawing, with and without blob shadows. Runs offscreen without an X display.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_window.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/platform/window/debug_tools.h"
#include "engine/platform/window/window.h"
#include "engine/render/assets.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sky_settings.h"
#include "engine/setup.h"

namespace {

constexpr int kSide = 45;   // 45 × 45 = 2025 cubes

// Fills a new scene with the sky, sun, ground, cube grid and camera; shadows reaches only the
// cubes' cast_shadows, so both benchmark arguments otherwise draw the same objects.
void build_scene(engine::Engine& engine, bool shadows) {
    engine.open_empty_scene("cubes");
    auto sky = std::make_shared<engine::Material>("bench sky", "sky");
    engine.create_object("sky").add<engine::SkySettings>().material = sky;
    auto& sun = engine.create_object("sun");
    sun.transform.set_euler({50, -30, 0});
    sun.add<engine::Light>();
    auto& ground = engine.create_object("ground");
    ground.transform.set_local_scale({30, 1, 30});
    auto& g = ground.add<engine::MeshRenderer>();
    g.mesh  = engine::assets().primitive(engine::PrimitiveShape::plane);
    g.materials = {engine::assets().material("bench ground")};
    g.materials[0]->set_color(engine::Material::kColour, {0.3f, 0.5f, 0.3f, 1});
    std::vector<std::shared_ptr<engine::Material>> paints;
    for (int i = 0; i < 8; ++i) {
        auto m = engine::assets().material("bench paint " + std::to_string(i));
        // Red climbs from 0.3 to 0.86 and green falls from 0.8 to 0.31 over the eight paints, so
        // each channel stays within 0 to 1.
        m->set_color(engine::Material::kColour, {0.3f + 0.08f * i, 0.8f - 0.07f * i, 0.5f, 1});
        paints.push_back(m);
    }
    auto cube = engine::assets().primitive(engine::PrimitiveShape::cube);
    for (int x = 0; x < kSide; ++x)
        for (int z = 0; z < kSide; ++z) {
            auto& o = engine.create_object("cube");
            // Centres the grid on the origin with a spacing of 3, so x and z run from -66 to 66.
            // Heights take five levels from 0.5 to 2.1: at x = 1, z = 2 the remainder is 13 % 5 =
            // 3, giving 1.7.
            o.transform.set_position({(x - kSide / 2) * 3.0f, 0.5f + (x * 7 + z * 3) % 5 * 0.4f, (z - kSide / 2) * 3.0f});
            auto& r = o.add<engine::MeshRenderer>();
            r.mesh  = cube;
            // Cubes with the same x + z share a paint, while neighbours along either axis differ.
            r.materials = {paints[static_cast<std::size_t>((x + z) % 8)]};
            r.cast_shadows = shadows;
        }
    auto& camera = engine.create_object("camera");
    camera.transform.set_position({0, 25, -80});
    camera.transform.look_at({0, 0, 0});
    // The farthest corner of the grid is about 162 units from the camera, well inside 400.
    camera.add<engine::Camera>().far_plane = 400;
}

void BM_WindowedFrame(benchmark::State& state) {
    engine::Engine engine(bench::windowed_config("streetline-window-bench"));
    engine::install_modules(engine);
    engine::Window* window = bench::open_hidden_window(engine);
    if (!window) {
        state.SkipWithError("no window could be made (no display, no offscreen GL)");
        return;
    }
    build_scene(engine, state.range(0) != 0);
    engine.run_frames(5);   // uploads and first-use costs stay out of the figures

    std::vector<double> frame_ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The step is a fixed 1/60 s rather than the time measured, so a slow machine is not
        // handed larger steps.
        engine.run_frame(1.0 / 60);
        frame_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frame_ms.begin(), frame_ms.end());
    // Needs sorted, non-empty samples; the index is cut down to a whole number. With 300 frames
    // p50 gives 0.5 × 299 = 149.5, so index 149, and p99 gives index 296.
    auto percentile = [&](double p) { return frame_ms[static_cast<std::size_t>(p * (frame_ms.size() - 1))]; };
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p90_ms"] = percentile(0.90);
    state.counters["p99_ms"] = percentile(0.99);
    // Drawing time comes from the window's own average, not from frame_ms; the two counters below
    // are read once, after the last frame.
    state.counters["draw_ms"] = window->debug().average_frame_ms();
    state.counters["draws"] = window->counters().draws;
    state.counters["culled"] = window->counters().culled;
}
// Argument: 1 with blob shadows under every cube, 0 without.
BENCHMARK(BM_WindowedFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
