// City life's recurring work: one population pass (spawn and clean-up) over 20 paths of 25
// waypoints with 10 tracked pedestrians (the crowd is full, so the pass measures every distance
// test without spawning), and one takeover search with 40 traffic cars standing in the world.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/setup.h"
#include "game/city/life/car_swap_manager.h"
#include "game/city/life/path_people.h"
#include "game/city/life/population_manager.h"
#include "kits/character/path_walker.h"
#include "kits/character/waypoint_path.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

engine::EngineConfig quiet() {
    engine::EngineConfig c;
    c.echo_log = false;
    return c;
}

// A ready-made scene for the population pass. The engine is a member, so it lives as long as the
// fixture, and the manager pointer refers to a component on one of that engine's objects.
struct Crowd {
    engine::Engine     engine{quiet()};
    PopulationManager* manager = nullptr;

    Crowd() {
        engine::install_modules(engine);
        engine.open_empty_scene("bench");
        // Lasts until the constructor returns, so the scene is fully wired before the benchmark
        // runs its first frame.
        engine::Engine::BuildScope scope(engine);
        SceneObject& player = engine.create_object("player");
        manager             = &engine.create_object("population").add<PopulationManager>();
        manager->player     = player;
        manager->frontAngle = 90;
        // Walking speed 0 keeps the people where they spawn, so the distances measured do not
        // drift between passes.
        manager->personPrefabs.push_back([](SceneObject& root) { root.add<kits::character::PathWalker>().walk_speed = 0; });
        // Paths fan out ahead of the player, so many waypoints lie in the spawn cone and range.
        for (int p = 0; p < 20; ++p) {
            SceneObject& way = engine.create_object("path " + std::to_string(p));
            way.add<kits::character::WaypointPath>();
            auto& path = way.add<PathPeople>();
            // Path p is a straight line along z: x goes from -15 for path 0 to 13.5 for path 19,
            // and z from 0 to 19.2 on each, 500 waypoints in all.
            for (int w = 0; w < 25; ++w)
                path.AddWaypoint(Vec3{float(p - 10) * 1.5f, 0, float(w) * 0.8f});
            manager->paths.emplace_back(path);
        }
    }
};

void BM_PopulationPass(benchmark::State& state) {
    Crowd crowd;
    crowd.engine.run_frames(1);  // starts the manager; its first pass fills the crowd
    // Up to five more untimed passes, ending early once 10 people are tracked; the limit keeps a
    // crowd that never fills from looping forever.
    for (int pass = 0; pass < 5 && crowd.manager->tracked_people().size() < 10; ++pass) crowd.manager->CustomUpdate();
    if (crowd.manager->tracked_people().size() != 10) state.SkipWithError("the crowd did not fill up");
    for (auto _ : state) crowd.manager->CustomUpdate();
    // Checked again after timing, because a changed head count would mean some passes did spawning
    // or clean-up work.
    if (crowd.manager->tracked_people().size() != 10) state.SkipWithError("the crowd changed during the run");
}
BENCHMARK(BM_PopulationPass);

void BM_TakeoverSearch(benchmark::State& state) {
    engine::Engine e{quiet()};
    engine::install_modules(e);
    e.open_empty_scene("bench");
    // Defined first, since both the finder's mask and each car's layer need its index.
    const int traffic = engine::physics(e).layers().define_layer("Traffic");
    // Declared outside the block so the pointer is still in reach for the searches, which run
    // after the build scope has closed.
    CarSwapManager* manager = nullptr;
    {
        engine::Engine::BuildScope scope(e);
        manager           = &e.create_object("finder").add<CarSwapManager>();
        manager->carLayer = engine::LayerMask::of_layers({traffic});
        for (int i = 0; i < 40; ++i) {
            SceneObject& car = e.create_object("traffic " + std::to_string(i));
            // Gives a mix of tags: car 0 has the bare name, car 17 gets "TrafficCar17", and car 18
            // wraps round to "TrafficCar0".
            car.tag          = i == 0 ? "TrafficCar" : "TrafficCar" + std::to_string(i % 18);
            car.layer        = traffic;
            // A grid of 8 columns 6 apart and 5 rows 10 apart: car 9 stands at x 4.2, z 10. Height
            // 0.6 is half the 1.2 box, so the cars rest on y 0.
            car.transform.set_position(Vec3{float(i % 8) * 6 - 1.8f, 0.6f, float(i / 8) * 10});
            // Kinematic bodies are not moved by gravity or contacts, so the layout stays the same
            // for every search.
            car.add<engine::RigidBody>().is_kinematic = true;
            car.add<engine::BoxCollider>().size       = Vec3{1.8f, 1.2f, 4};
        }
        SceneObject& ground = e.create_object("ground");
        ground.add<engine::BoxCollider>().size = Vec3{200, 1, 200};
        // The slab is 1 thick, so a centre at -0.5 puts its top at y 0, level with the undersides
        // of the cars.
        ground.transform.set_position(Vec3{0, -0.5f, 0});
    }
    e.run_frames(2);
    // One untimed search proves that a car is in reach; without one the loop would be timing
    // searches that find nothing.
    manager->FindNearestTrafficCar();
    if (!manager->nearest_car()) state.SkipWithError("no traffic car in reach");
    for (auto _ : state) manager->FindNearestTrafficCar();
}
BENCHMARK(BM_TakeoverSearch);

}  // namespace

BENCHMARK_MAIN();
