/*
 * Builds the whole "gameplay" scene through one Assembly that is handed from builder to builder.
 * The controller is created first, because the later steps fill in its fields and read what
 * earlier ones left there; the builders also record required fields and wired buttons in the
 * Assembly. Those two lists are moved out as the result, and the two check functions turn them
 * into readable lines about empty fields and unregistered operations.
 */
#include "scenes/gameplay/gameplay_builder.h"

#include "engine/core/operations.h"
#include "game/city/gameplay/gameplay.h"
#include "scenes/city/city_builder.h"
#include "scenes/city/city_generator.h"
#include "scenes/gameplay/car_parts.h"
#include "scenes/gameplay/city_audio.h"
#include "scenes/gameplay/city_life_setup.h"
#include "scenes/gameplay/hud.h"
#include "scenes/gameplay/hud_combat.h"
#include "scenes/gameplay/hud_guidance.h"
#include "scenes/gameplay/hud_keys.h"
#include "scenes/gameplay/hud_stick.h"
#include "scenes/gameplay/missions.h"
#include "scenes/gameplay/player_body.h"
#include "scenes/gameplay/player_vehicles.h"

namespace scenes::city_play {

namespace {

// Made on the first call and kept for the rest of the run. Assembly holds the plan by reference,
// so it must not be a temporary.
const scenes::city::CityLayout& city_plan() {
    static const scenes::city::CityLayout plan = scenes::city::make_city_layout();  // the same seed every run
    return plan;
}

// Needs a.controller to be set already. A city without traffic is accepted here: g.traffic then
// stays empty and missing_fields reports "gameplay.traffic".
void adopt_city(Assembly& a) {
    gameplay& g = *a.controller;
    a.city      = scenes::city::build_city(a.scene, a.layout);
    a.city.root->name = "ENV";
    g.ENV             = a.city.root;
    if (a.city.traffic) {
        a.city.traffic->object().name = "traffic";
        g.traffic                     = Object(a.city.traffic->object());
    }
    a.require("gameplay", "ENV", g.ENV);
    a.require("gameplay", "traffic", g.traffic);
}

}  // namespace

GameplayChecks assemble_gameplay(engine::Scene& scene) {
    // Declared before the assembly, so it ends after the assembly is gone and every build step has
    // run.
    engine::Engine::BuildScope together(scene.engine());
    Assembly                   a(scene, city_plan());
    a.layers = PlayLayers::define();

    SceneObject& hub = object(a, "gameplay");
    a.controller     = &hub.add<gameplay>();
    a.controller->door_enter_anim = door_open_controller();
    a.controller->door_exit_anim  = door_close_controller();

    adopt_city(a);
    build_player_body(a);
    build_driving_and_minimap(a);
    const HudButtons takeover = build_hud(a);
    build_player_vehicles(a);
    build_missions(a);
    build_cutscenes(a);
    build_door_and_vehicle_zones(a);
    build_population(a);
    build_world_helpers(a);
    build_city_audio(a);
    build_guidance(a);
    build_combat_hud(a);
    build_move_stick(a);
    // Dereferences both pointers unchecked, which holds because build_hud fills in both on every
    // call.
    connect_takeover(a, *takeover.enter_car, *takeover.exit_car);
    build_action_keys(a);
    spread_hud(a);
    name_zones(a);
    return {std::move(a.required), std::move(a.buttons)};
}

// Runs each test now, not at build time. An entry without a test counts as missing too.
std::vector<std::string> missing_fields(const GameplayChecks& checks) {
    std::vector<std::string> out;
    for (const auto& r : checks.required)
        if (!r.is_set || !r.is_set()) out.push_back(r.component + "." + r.field);
    return out;
}

// A button can give two lines, one for its own operation and one for the click sound it also
// plays. With no buttons the result is empty, even if the click sound is unregistered.
std::vector<std::string> unknown_operations(const GameplayChecks& checks, const engine::OperationRegistry& ops) {
    std::vector<std::string> out;
    for (const auto& b : checks.buttons) {
        if (!ops.find(b.operation)) out.push_back(b.object_name + " -> " + b.operation);
        if (!ops.find("gameplay.btn_sound")) out.push_back(b.object_name + " -> gameplay.btn_sound");
    }
    return out;
}

}  // namespace scenes::city_play
