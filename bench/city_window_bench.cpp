// The city in the window: the game's "gameplay" scene loaded through the build list, drawn at
// 1280×720 by the OpenGL back end (Mesa's llvmpipe in CI), with the player's car freed from parking and held at
// full throttle for 30 s of game time (1800 frames of 1/60 s). Reports the frame time's percentiles,
// the mean time spent drawing (the window's draw step: events, render, swap) and the game logic
// (the rest of the frame). Runs offscreen without an X display.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/game_window.h"
#include "engine/core/engine.h"
#include "engine/platform/window/debug_tools.h"
#include "engine/platform/window/window.h"
#include "engine/physics/rigid_body.h"
#include "kits/vehicle/car_controller.h"

namespace {

constexpr double kFrame       = 1.0 / 60;
constexpr int    kDriveFrames = 1800;  // 30 game seconds
constexpr int    kDrawRing    = 120;   // frames the debug tools average their draw time over

void hold_throttle() {
    if (auto* car = kits::vehicle::CarController::player_car()) {
        car->throttle = 1;
        car->brake    = 0;
    }
}

void BM_CityWindowDrive(benchmark::State& state) {
    engine::EngineConfig config = bench::windowed_config("streetline-city-window-bench");
    config.frame_time           = kFrame;
    config.device_ram_mb        = 8192;  // traffic and pedestrians on
    engine::Engine engine(config);
    engine::Window* window = bench::open_game_window(engine);
    if (!window) {
        state.SkipWithError("no window could be made (no display, no offscreen GL)");
        return;
    }
    engine.load_scene("gameplay");
    // Started, first pedestrians out, uploads and first-use costs out of the figures; the last
    // 120 frames fill the draw-time ring so each later block of 120 reads only its own frames.
    for (int i = 0; i < 180; ++i) engine.run_frame(kFrame);

    // The player's car stands parked (kinematic) until boarded; the bench frees it to drive.
    auto* car = kits::vehicle::CarController::player_car();
    if (car) {
        if (auto* body = car->object().get<engine::RigidBody>()) body->is_kinematic = false;
        car->engine_running = true;
    }
    const engine::Vec3 car_start = car ? car->object().transform.position() : engine::Vec3{0, 0, 0};

    std::vector<double> frame_ms;
    frame_ms.reserve(kDriveFrames);
    double draw_total_ms = 0;
    for (auto _ : state) {
        hold_throttle();
        const auto start = std::chrono::steady_clock::now();
        engine.run_frame(kFrame);
        frame_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (frame_ms.size() % kDrawRing == 0) draw_total_ms += window->debug().average_frame_ms() * kDrawRing;
    }
    const std::size_t blocks_ms = frame_ms.size() / kDrawRing * kDrawRing;
    double frame_total_ms = 0;
    for (std::size_t i = 0; i < blocks_ms; ++i) frame_total_ms += frame_ms[i];

    std::sort(frame_ms.begin(), frame_ms.end());
    auto percentile = [&](double p) { return frame_ms[static_cast<std::size_t>(p * (frame_ms.size() - 1))]; };
    state.counters["p50_ms"]   = percentile(0.50);
    state.counters["p90_ms"]   = percentile(0.90);
    state.counters["p99_ms"]   = percentile(0.99);
    if (blocks_ms > 0) {
        state.counters["mean_ms"]  = frame_total_ms / blocks_ms;
        state.counters["draw_ms"]  = draw_total_ms / blocks_ms;
        state.counters["logic_ms"] = (frame_total_ms - draw_total_ms) / blocks_ms;
    }
    state.counters["draws"]    = window->counters().draws;
    state.counters["culled"]   = window->counters().culled;
    state.counters["triangles"] = double(window->counters().triangles);
    if (auto* now = kits::vehicle::CarController::player_car()) {
        state.counters["car_speed"] = now->speed();
        if (now == car) state.counters["car_moved"] = engine::distance(now->object().transform.position(), car_start);
    }
}
BENCHMARK(BM_CityWindowDrive)->Unit(benchmark::kMillisecond)->Iterations(kDriveFrames);

}  // namespace

BENCHMARK_MAIN();
