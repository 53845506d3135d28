// The city in the window: the game's "gameplay" scene loaded through the build list, drawn at
// 1280×720 by the OpenGL back end (Mesa's llvmpipe in CI), with the player's car freed from parking and held at
// full throttle for 30 s of game time (1800 frames of 1/60 s). Reports the frame time's percentiles,
// the mean time spent drawing (the window's draw step: events, render, swap) and the game logic
// (the rest of the frame). Runs offscreen without an X display.
//   bench_city_window                      1800 frames
//   bench_city_window --city_frames=600    a shorter drive (profiling)
//   bench_city_window --city_warmup=N      N frames before the drive instead of 180 (at least 120)
//   bench_city_window --city_shots=DIR     also a picture of the window every 450 frames into DIR
//                                          (outside the timing), to compare the drawing before and after
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_main.h"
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
constexpr int    kShotEvery   = 450;   // frames between the pictures of --city_shots

// What the command line asked for beyond Google Benchmark's own flags.
struct DriveOptions {
    int                   frames = kDriveFrames;
    int                   warmup = 180;
    std::filesystem::path shots;   // empty: no pictures
};

DriveOptions& drive_options() {
    static DriveOptions options;
    return options;
}

void save_shot(engine::Window& window, int frame) {
    const std::filesystem::path& dir = drive_options().shots;
    if (dir.empty() || frame % kShotEvery != 0) return;
    std::filesystem::create_directories(dir);
    std::string name = std::to_string(frame);
    name.insert(0, 4 - std::min<std::size_t>(4, name.size()), '0');
    window.save_screenshot(dir / ("frame-" + name + ".png"));
}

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
    for (int i = 0; i < drive_options().warmup; ++i) engine.run_frame(kFrame);

    // The player's car stands parked (kinematic) until boarded; the bench frees it to drive.
    auto* car = kits::vehicle::CarController::player_car();
    if (car) {
        if (auto* body = car->object().get<engine::RigidBody>()) body->is_kinematic = false;
        car->engine_running = true;
    }
    const engine::Vec3 car_start = car ? car->object().transform.position() : engine::Vec3{0, 0, 0};

    std::vector<double> frame_ms;
    frame_ms.reserve(static_cast<std::size_t>(state.max_iterations));
    double draw_total_ms = 0, process_cpu_ms = 0;
    for (auto _ : state) {
        hold_throttle();
        const auto         start     = std::chrono::steady_clock::now();
        const std::clock_t cpu_start = std::clock();
        engine.run_frame(kFrame);
        frame_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        process_cpu_ms += 1000.0 * double(std::clock() - cpu_start) / CLOCKS_PER_SEC;
        state.PauseTiming();
        save_shot(*window, static_cast<int>(frame_ms.size()) - 1);
        state.ResumeTiming();
        if (frame_ms.size() % kDrawRing == 0) draw_total_ms += window->debug().average_frame_ms() * kDrawRing;
    }
    const std::size_t blocks_ms = frame_ms.size() / kDrawRing * kDrawRing;
    double frame_total_ms = 0;
    for (std::size_t i = 0; i < blocks_ms; ++i) frame_total_ms += frame_ms[i];

    // Every thread's CPU (the driver's rasteriser threads too): steadier than wall time on a
    // loaded machine.
    state.counters["cpu_all_ms"] = process_cpu_ms / double(frame_ms.size());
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
    state.counters["cameras"]  = window->counters().cameras;
    state.counters["draws"]    = window->counters().draws;
    state.counters["shadows"]  = window->counters().shadows;
    state.counters["ui_quads"] = window->counters().ui_quads;
    state.counters["culled"]   = window->counters().culled;
    state.counters["triangles"] = double(window->counters().triangles);
    if (auto* now = kits::vehicle::CarController::player_car()) {
        state.counters["car_speed"] = now->speed();
        if (now == car) state.counters["car_moved"] = engine::distance(now->object().transform.position(), car_start);
    }
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--city_frames=", 14) == 0) drive_options().frames = std::max(1, std::atoi(argv[i] + 14));
        else if (std::strncmp(argv[i], "--city_warmup=", 14) == 0) drive_options().warmup = std::max(kDrawRing, std::atoi(argv[i] + 14));
        else if (std::strncmp(argv[i], "--city_shots=", 13) == 0) drive_options().shots = argv[i] + 13;
        else rest.push_back(argv[i]);
    }
    benchmark::RegisterBenchmark("BM_CityWindowDrive", BM_CityWindowDrive)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(drive_options().frames);
    return bench::run_registered(rest);
}
