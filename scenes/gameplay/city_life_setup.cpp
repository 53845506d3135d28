/*
 * Adds the moving life to a city that is already built. build_population fills a crowd manager
 * with figures, paths and the player, then records what it must contain, and build_world_helpers
 * equips the signs and the sky and sets up the parked car. The controller must exist and its
 * Gangster must be set before build_population reads it. The parked car and its playable
 * replacement share standing_car and one car number, so they look the same.
 */
#include "scenes/gameplay/city_life_setup.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/city/gameplay/gameplay.h"
#include "game/city/life/object_looper.h"
#include "game/city/life/path_people.h"
#include "game/city/life/person_ai.h"
#include "game/city/life/population_manager.h"
#include "game/city/life/skybox_rotator.h"
#include "game/city/life/traffichandler.h"
#include "kits/traffic/traffic_car.h"
#include "scenes/city/traffic_car_templates.h"
#include "scenes/gameplay/car_parts.h"

namespace scenes::city_play {

namespace {

constexpr int kPlayableNumber = 3;  // the replacement is taken over as car number 3

// The game's walking path over each of the city's paths: the same waypoints, in order.
std::vector<engine::Ref<PathPeople>> game_paths(const Assembly& a) {
    std::vector<engine::Ref<PathPeople>> out;
    for (const auto& path : a.city.paths) {
        // Empty entries are skipped, so the result can be shorter than the city's list, and the
        // check for at least 12 paths counts only what is left.
        if (!path) continue;
        auto& walk  = path->object().add<PathPeople>();
        walk.looped = path->looped;
        for (int k = 0; k < path->waypoint_count(); ++k) walk.waypoints.push_back(engine::Ref<SceneObject>(path->waypoint(k)));
        out.push_back(engine::Ref<PathPeople>(walk));
    }
    return out;
}

void standing_car(SceneObject& car, int number) {
    add_car_shell(car, paint("traffic_paint_" + std::to_string(number), scenes::city::traffic_car_colour(number)));
    auto& box  = car.add<engine::BoxCollider>();
    // Centre 1 and height 1.4 give a box from 0.3 to 1.7, the same as a drivable car's.
    box.center = {0, 1, 0};
    box.size   = {kCarWidth, kCarHeight, kCarLength};
}

}  // namespace

engine::Engine::Template with_person_ai(engine::Engine::Template figure, int obstacle_layer) {
    // The figure and the layer are kept inside the closure, so the template does not depend on the
    // caller's variables.
    return [figure = std::move(figure), obstacle_layer](SceneObject& person) {
        // An empty figure is allowed: the person then gets only the PersonAI.
        if (figure) figure(person);
        person.add<PersonAI>().obstacleMask = engine::LayerMask::of_layers({obstacle_layer});
    };
}

engine::Engine::Template playable_parked_car() {
    return [](SceneObject& car) {
        car.name  = "playable car";
        car.tag   = kits::traffic::tag_for_car_number(kPlayableNumber);
        car.layer = kits::traffic::traffic_layer();
        standing_car(car, kPlayableNumber);
        auto& body        = car.add<engine::RigidBody>();
        // Kinematic and without gravity, so the car stays where it is put instead of falling or
        // being pushed.
        body.is_kinematic = true;
        body.use_gravity  = false;
    };
}

void build_population(Assembly& a) {
    gameplay&    g       = *a.controller;
    SceneObject& holder  = object(a, "Population");
    auto&        crowd   = holder.add<PopulationManager>();
    for (const auto& figure : a.city.pedestrian_templates)
        crowd.personPrefabs.push_back(with_person_ai(figure, a.layers.buildings));
    crowd.paths  = game_paths(a);
    crowd.player = g.Gangster;
    g.Population = Object(holder);
    a.require("gameplay", "Population", g.Population);
    // The checks hold a Ref and test it first, so they fail, rather than read a dead object, if
    // the manager has gone.
    const engine::Ref<PopulationManager> manager(crowd);
    a.require_that("PopulationManager", "personPrefabs (at least 4)", [manager] {
        return manager && manager->personPrefabs.size() >= 4;
    });
    a.require_that("PopulationManager", "paths (at least 12)", [manager] { return manager && manager->paths.size() >= 12; });
}

void build_world_helpers(Assembly& a) {
    for (const auto& sign : a.city.neon_signs) {
        if (!sign) continue;
        auto& looper = sign->add<ObjectLooper>();
        // The sign's direct children are looped in their order; anything nested deeper is not
        // listed.
        for (std::size_t k = 0; k < sign->children().size(); ++k) looper.objectsToLoop.push_back(Object(sign->child(k)));
        looper.toggleSpeed = 0.8f;
    }
    // The sky is optional; without one there is simply no rotator.
    if (a.city.sky) a.city.sky->object().add<SkyboxRotator>().rotationSpeed = 1;

    SceneObject& parked = object(a, "parked_car");
    parked.transform.set_position_and_rotation(a.place("parked_car"), a.heading("parked_car"));
    // Gives the parked car its shell and collider only. The rigid body, tag and traffic layer
    // belong to the replacement.
    standing_car(parked, kPlayableNumber);
    auto& swap          = parked.add<traffichandler>();
    swap.playablePrefab = playable_parked_car();
    a.require("traffichandler", "playablePrefab", swap.playablePrefab);
}

}  // namespace scenes::city_play
