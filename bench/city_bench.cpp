// The city scene's own cost in the headless run: building it, and one second of game time with
// its traffic driving and nothing else in the scene.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/setup.h"
#include "scenes/city/city_builder.h"
#include "scenes/city/city_generator.h"

namespace {

std::unique_ptr<engine::Engine> headless_engine() {
    engine::EngineConfig config;
    config.echo_log = false;
    auto engine     = std::make_unique<engine::Engine>(config);
    engine::install_modules(*engine);
    engine->open_empty_scene("gameplay", 4);
    return engine;
}

void BM_BuildCity(benchmark::State& state) {
    const auto layout = scenes::city::make_city_layout();
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = headless_engine();
        state.ResumeTiming();
        auto objects = scenes::city::build_city(*engine->active_scene(), layout);
        engine->run_frames(1);
        benchmark::DoNotOptimize(objects.traffic_cars.size());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildCity)->Unit(benchmark::kMillisecond);

// 60 frames and 50 physics steps: every traffic car probes ahead and moves each step.
void BM_CityGameSecond(benchmark::State& state) {
    auto engine  = headless_engine();
    auto objects = scenes::city::build_city(*engine->active_scene(), scenes::city::make_city_layout());
    engine->run_seconds(1);
    for (auto _ : state) engine->run_seconds(1);
    state.counters["cars"] = double(objects.traffic_cars.size());
}
BENCHMARK(BM_CityGameSecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
