// The city's logic as it gets busier: the assembled "gameplay" scene run headless with its traffic,
// pedestrians and enemies multiplied by a scale (1, 4 and 16 by default). Traffic: every lane gets
// scale × 3 cars (the scene's own are replaced). Pedestrians: the crowd may hold scale × 10 and
// spawns over an area scale times as large. Enemies: mission 3's group of 10 is shown and
// (scale - 1) × 10 more like them stand round its crossing. After a warm-up of game seconds
// (the crowd fills up), each iteration is one headless frame; the counters give the counts reached.
//
//   bench_city_scale                       scales 1, 4 and 16
//   bench_city_scale --city_scale=8        that scale only
//   bench_city_scale --city_warmup=30      game seconds of warm-up (default 20)
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "engine/core/engine.h"
#include "engine/physics/capsule_collider.h"
#include "engine/setup.h"
#include "game/city/gameplay/gameplay.h"
#include "game/city/gameplay/gameplay_operations.h"
#include "game/city/life/city_life_operations.h"
#include "game/city/life/population_manager.h"
#include "kits/character/enemy_brain.h"
#include "kits/character/health.h"
#include "kits/traffic/traffic_system.h"
#include "scenes/gameplay/gameplay_builder.h"

namespace {

int    g_only_scale = 0;     // 0: the default scales
double g_warmup     = 20;    // game seconds before timing

constexpr int kCarsPerLane = 3;    // the scene's own
constexpr int kPeople      = 10;
constexpr float kPeopleRadius = 30;  // spawn reach at scale 1
constexpr int kEnemies     = 10;   // mission 3's group

void more_traffic(engine::Engine& e, int scale) {
    auto* system = e.find_first<kits::traffic::TrafficSystem>();
    if (!system || scale == 1) return;
    for (const auto& car : system->cars())
        if (car) e.destroy(car->object());
    e.run_frames(1);
    system->cars_per_lane = kCarsPerLane * scale;
    system->spawn();
}

void more_people(engine::Engine& e, int scale) {
    auto* crowd = e.find_first<PopulationManager>();
    if (!crowd) return;
    // The player stands still through the run: spawn all round rather than only ahead.
    const float wider = std::sqrt(float(scale));
    crowd->maxPeople           = kPeople * scale;
    crowd->frontAngle          = 360;
    crowd->removeAngle         = 360;
    crowd->spawnRadius         = kPeopleRadius * wider;
    crowd->spawnRadiusToRemove = kPeopleRadius * wider + 10;
}

void more_enemies(engine::Engine& e, int scale) {
    gameplay* g = gameplay::Instance.get();
    if (!g || g->level.size() < 3 || !g->mission_3_enemy || g->missionenemy3.empty()) return;
    g->level[2]->set_active(true);
    g->mission_3_enemy->set_active(true);
    const engine::SceneObject& first  = *g->missionenemy3.front();
    const engine::Vec3         centre = first.transform.position();
    engine::Ref<engine::SceneObject> target = g->Gangster;
    for (int k = 0; k < kEnemies * (scale - 1); ++k) {
        const engine::Vec3 at = centre + engine::Vec3(float(k % 8) * 2.5f - 9, 0, float(k / 8) * 2.5f + 3);
        e.instantiate(
            [&](engine::SceneObject& o) {
                o.name  = "extra enemy " + std::to_string(k);
                o.layer = first.layer;
                o.add<engine::CapsuleCollider>().center = {0, 1, 0};
                o.add<kits::character::Health>();
                auto& brain      = o.add<kits::character::EnemyBrain>();
                brain.target     = target;
                brain.move_speed = 2.5f;
            },
            at, engine::identity_rotation());
    }
}

std::unique_ptr<engine::Engine> busy_city(int scale) {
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
    engine->run_frames(2);
    more_traffic(*engine, scale);
    more_people(*engine, scale);
    more_enemies(*engine, scale);
    engine->run_seconds(g_warmup);
    return engine;
}

void count(benchmark::State& state, engine::Engine& e) {
    if (auto* system = e.find_first<kits::traffic::TrafficSystem>()) {
        int cars = 0;
        for (const auto& car : system->cars()) cars += car ? 1 : 0;
        state.counters["cars"] = cars;
    }
    if (auto* crowd = e.find_first<PopulationManager>()) state.counters["pedestrians"] = double(crowd->tracked_people().size());
    state.counters["enemies"] = double(e.find_all<kits::character::EnemyBrain>().size());
}

// One headless frame of the busy city (game logic and physics; nothing drawn).
void BM_CityLogicFrame(benchmark::State& state) {
    auto engine = busy_city(int(state.range(0)));
    for (auto _ : state) engine->run_frames(1);
    count(state, *engine);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--city_scale=", 13) == 0) g_only_scale = std::max(1, std::atoi(argv[i] + 13));
        else if (std::strncmp(argv[i], "--city_warmup=", 14) == 0) g_warmup = std::max(0.0, std::atof(argv[i] + 14));
        else rest.push_back(argv[i]);
    }
    auto* bench = benchmark::RegisterBenchmark("BM_CityLogicFrame", BM_CityLogicFrame)->Unit(benchmark::kMicrosecond);
    if (g_only_scale > 0) bench->Arg(g_only_scale);
    else bench->Arg(1)->Arg(4)->Arg(16);
    return bench::run_registered(rest);
}
