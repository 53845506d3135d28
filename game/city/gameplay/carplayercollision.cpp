/*
 * Turns trigger zones touched by the car into mission steps, chosen by the zone's tag. A target
 * zone is hidden, stops the car and brings out its enemies, at once or, for mission 4, through a
 * timed routine. A start zone shows instructions and changes the drag until the car leaves it. All
 * of this needs gameplay::Instance; without it both triggers return early.
 */
#include "game/city/gameplay/carplayercollision.h"

#include "engine/media/audio_source.h"
#include "engine/physics/collider.h"
#include "game/city/gameplay/gameplay.h"
#include "game/city/gameplay/mission_zone_steps.h"
#include "game/city/gameplay/zone_tags.h"
#include "game/city/life/car_swap_manager.h"

using namespace city;

namespace {

// The player's car in use, and the takeover car when one exists, get the same drag.
void set_start_zone_drag(const gameplay& city_scene, float drag) {
    set_drag(entry(city_scene.cars, city_scene.carno), drag);
    if (CarSwapManager::instance && CarSwapManager::instance->currentRccCar)
        set_drag(CarSwapManager::instance->currentRccCar, drag);
}

}  // namespace

void carplayercollision::on_trigger_enter(engine::Collider& other) {
    gameplay* city_scene = gameplay::Instance.get();
    if (!city_scene) return;
    const Object       zone(other.object());
    const std::string& tag = zone->tag;
    // Mission 4's value is tested first, because the next branch would take any value from 0 up
    // and pass it to enemy_group. A negative value means the tag is no target, and the start zones
    // are tried.
    if (const int target = mission_target_zone(tag); target == kMission4Target) {
        start_routine(dealy(zone), "dealy");
    } else if (target >= 0) {
        hide(zone);
        play_audio(city_scene->take_you_weapon_and_kill_enemy);
        stop_car_at_target(*city_scene);
        show(enemy_group(*city_scene, target));
        city_scene->mission_map_exit();
    } else if (mission_start_zone(tag) >= 0) {
        show(city_scene->instructions_cartrigger);
        set_start_zone_drag(*city_scene, kStartZoneDrag);
    }
}

void carplayercollision::on_trigger_exit(engine::Collider& other) {
    gameplay* city_scene = gameplay::Instance.get();
    if (!city_scene) return;
    if (mission_start_zone(other.object().tag) < 0) return;
    hide(city_scene->instructions_cartrigger);
    // Sets a fixed drag instead of restoring an earlier one, as entry saves no previous value.
    set_start_zone_drag(*city_scene, kLeftStartZoneDrag);
}

// The zone handle is taken by value so that the routine keeps its own copy; a reference to the
// caller's local would dangle after the first wait.
engine::Routine carplayercollision::dealy(engine::Ref<engine::SceneObject> zone) {
    // The controller is read through its handle after each wait: a routine step that finds it
    // gone ends the routine.
    const engine::Ref<gameplay> city_scene = gameplay::Instance;
    hide(zone);
    play_audio(city_scene->take_you_weapon_and_kill_enemy);
    stop_car_at_target(*city_scene);
    co_await engine::seconds(kArrivalSceneDelay);
    begin_arrival_scene(*city_scene);
    co_await engine::seconds(kArrivalInCar);
    end_arrival_scene(*city_scene);
    // Comes after the arrival scene has ended, whereas other targets show their enemies on entry.
    show(city_scene->mission_4_enemy);
}
