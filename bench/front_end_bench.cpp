// The front end's screens in the window: the "MainMenu" scene loaded through the build list in a
// hidden 1280x720 window (the OpenGL back end; Mesa's llvmpipe in CI), each screen brought up by
// the menu's own controller and held still for a settling time, then one frame an iteration. The
// garage's 3D car turns behind every screen, as in the game. Reports the frame time's median and
// 90th percentile and the window's UI quads a frame.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/game_window.h"
#include "engine/core/engine.h"
#include "engine/platform/window/debug_tools.h"
#include "engine/platform/window/window.h"
#include "engine/store/preferences.h"
#include "game/common/pref_keys.h"
#include "game/frontend/menu_controller.h"

namespace {

constexpr double kFrame  = 1.0 / 60;
constexpr int    kSettle = 120;   // frames for a screen's tweens to finish and uploads to happen
constexpr int    kFrames = 300;

using Switch = void (MenuController::*)();

void run_screen(benchmark::State& state, Switch show) {
    engine::EngineConfig config = bench::windowed_config("streetline-front-end-bench");
    config.frame_time           = kFrame;
    engine::Engine engine(config);
    engine::Window* window = bench::open_game_window(engine);
    if (!window) {
        state.SkipWithError("no window could be made (no display, no offscreen GL)");
        return;
    }
    // A returning player: the profile is saved, so the menu opens on its main panel.
    engine::prefs().set_int(game::keys::kProfile, 1);
    engine.load_scene("MainMenu");
    for (int i = 0; i < kSettle; ++i) engine.run_frame(kFrame);
    auto menu = MenuController::Instance();
    if (!menu) {
        state.SkipWithError("the menu scene has no menu controller");
        return;
    }
    ((*menu).*show)();
    for (int i = 0; i < kSettle; ++i) engine.run_frame(kFrame);

    std::vector<double> frame_ms;
    frame_ms.reserve(kFrames);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.run_frame(kFrame);
        frame_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frame_ms.begin(), frame_ms.end());
    auto percentile = [&](double p) { return frame_ms[static_cast<std::size_t>(p * double(frame_ms.size() - 1))]; };
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p90_ms"] = percentile(0.90);
    state.counters["draws"]    = window->counters().draws;
    state.counters["ui_quads"] = window->counters().ui_quads;
}

void BM_FrontEndMenu(benchmark::State& state) { run_screen(state, &MenuController::LoadMenu); }
void BM_FrontEndCars(benchmark::State& state) { run_screen(state, &MenuController::LoadPlayers); }
void BM_FrontEndGarage(benchmark::State& state) {
    run_screen(state, &MenuController::player_costomization);
}
BENCHMARK(BM_FrontEndMenu)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK(BM_FrontEndCars)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK(BM_FrontEndGarage)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace

BENCHMARK_MAIN();
