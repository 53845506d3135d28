// The whole city scene in the headless run: one frame of the assembled "gameplay" scene (city,
// traffic, pedestrians, the controller and every component it carries), and one game second.
// The autoplay must run at least 100 times faster than real time: a game second here must stay
// well under 10 ms of wall time.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/setup.h"
#include "game/city/gameplay/gameplay_operations.h"
#include "game/city/life/city_life_operations.h"
#include "game/city/life/population_manager.h"
#include "scenes/gameplay/gameplay_builder.h"

namespace {

std::unique_ptr<engine::Engine> city_engine() {
    engine::EngineConfig config;
    config.echo_log      = false;
    config.device_ram_mb = 8192;  // traffic and pedestrians on
    auto engine          = std::make_unique<engine::Engine>(config);
    engine::install_modules(*engine);
    register_gameplay_operations(engine->operations());
    register_city_life_operations(engine->operations());
    engine->set_build_list({engine::SceneEntry{4, "gameplay", [](engine::Scene& scene) {
                                                   scenes::city_play::assemble_gameplay(scene);
                                               }}});
    engine->load_scene("gameplay");
    engine->run_seconds(3);  // started, first pedestrians out
    return engine;
}

void BM_GameplaySceneFrame(benchmark::State& state) {
    auto engine = city_engine();
    for (auto _ : state) engine->run_frames(1);
    if (auto* crowd = engine->find_first<PopulationManager>()) state.counters["pedestrians"] = double(crowd->tracked_people().size());
}
BENCHMARK(BM_GameplaySceneFrame)->Unit(benchmark::kMicrosecond);

void BM_GameplaySceneGameSecond(benchmark::State& state) {
    auto engine = city_engine();
    for (auto _ : state) engine->run_seconds(1);
}
BENCHMARK(BM_GameplaySceneGameSecond)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
