/*
 * Assigns three functions to the kits' hooks, so that riding and car damage change the city scene.
 * Each handler looks up gameplay::Instance when it is called and does nothing without one, so the
 * hooks may be installed before a controller exists. Mounting takes effect at once, while leaving
 * only starts a routine that parks the two-wheelers after a wait.
 */
#include "game/city/gameplay/gameplay_hooks.h"

#include "engine/core/routine.h"
#include "engine/media/audio_source.h"
#include "engine/store/preferences.h"
#include "game/city/gameplay/gameplay.h"
#include "game/city/gameplay/scene_switches.h"
#include "game/common/pref_keys.h"
#include "kits/character/ride_action.h"
#include "kits/vehicle/car_controller.h"

using namespace city;
namespace keys = game::keys;

namespace {

constexpr double kParkAfterLeaving = 1.5;

void set_two_wheelers_kinematic(gameplay& city_scene, bool kinematic) {
    set_kinematic(city_scene.bike, kinematic);
    set_kinematic(city_scene.cycle, kinematic);
}

// Runs on the ride action; reads the controller when it resumes.
engine::Routine park_after_leaving() {
    co_await engine::seconds(kParkAfterLeaving);
    // Looked up after the wait, not before it: the controller can go away during those 1.5 s, and
    // a pointer taken earlier would dangle.
    gameplay* city_scene = gameplay::Instance.get();
    if (!city_scene) co_return;
    set_two_wheelers_kinematic(*city_scene, true);
    show(city_scene->mobile_btn);
    detach_marker(city_scene->traffic_cube, false);
}

}  // namespace

void install_gameplay_hooks() {
    kits::character::RideAction::after_mount_hook() = gameplay_after_mount;
    kits::character::RideAction::after_leave_hook() = gameplay_after_leave;
    kits::vehicle::CarController::damage_hook()      = gameplay_after_damage;
}

void gameplay_after_mount(kits::character::RideAction&) {
    gameplay* city_scene = gameplay::Instance.get();
    if (!city_scene) return;
    set_two_wheelers_kinematic(*city_scene, false);
    hide(city_scene->mobile_btn);
    // The marker goes to the motorbike whenever there is one, also while the bicycle is ridden.
    attach_marker(city_scene->traffic_cube, city_scene->bike ? city_scene->bike : city_scene->cycle);
    hide(child(city_scene->bike, 0));
    hide(child(city_scene->cycle, 0));
}

void gameplay_after_leave(kits::character::RideAction& action) {
    if (!gameplay::Instance) return;
    action.start_routine(park_after_leaving(), "park_after_leaving");
}

void gameplay_after_damage(kits::vehicle::CarController&) {
    gameplay* city_scene = gameplay::Instance.get();
    if (!city_scene) return;
    show(city_scene->damage_repair);
    // The voice line plays once: it needs the stored step kDamage, and the set_int below moves
    // that step to kFinished, so a second hit only shows the repair button.
    if (engine::prefs().get_int(keys::kGamePlayFirstTime) != keys::first_time::kDamage) return;
    play_audio(city_scene->car_demage);
    engine::prefs().set_int(keys::kGamePlayFirstTime, keys::first_time::kFinished);
}
