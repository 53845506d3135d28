/*
 * Turns the tag of a touched zone into a change of the city scene. Entering runs a chain of tag
 * tests in which the first match wins; the lookups return a negative number for a tag that is not
 * theirs, so the chain moves on. Most branches act at once, while the mission-4 target starts a
 * routine that plays the arrival cut-scene before its enemies appear.
 */
#include "game/city/gameplay/playercollision.h"

#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/physics/collider.h"
#include "game/city/gameplay/gameplay.h"
#include "game/city/gameplay/mission_zone_steps.h"
#include "game/city/gameplay/zone_tags.h"

using namespace city;

namespace {

void switch_on_doors(const gameplay& city_scene) {
    for (int i = 0; i < 3; ++i)
        if (auto* door = animator_of(entry(city_scene.doors, i))) door->set_enabled(true);
}

}  // namespace

void Playercollision::on_trigger_enter(engine::Collider& other) {
    gameplay* city_scene = gameplay::Instance.get();
    if (!city_scene) return;
    const Object      zone(other.object());
    const std::string& tag = zone->tag;
    // The zone's number becomes carno, the index into `cars` that other steps use, so it is stored
    // before the enter button is shown.
    if (const int car = boarding_zone(tag); car >= 0) {
        city_scene->carno = car;
        show(city_scene->Door_btn_Enter);
    } else if (tag == kHelicopterZone) {
        hide(child(zone, 0));
        show(city_scene->helecopter_enter);
    } else if (tag == kVehicleArea) {
        show(city_scene->bike_btn);
    } else if (const int mission = mission_start_zone(tag); mission >= 0) {
        // The offers stand at one place on the screen: the zone reached last gives the one shown
        // (an earlier zone's offer, left shown, would cover it and mix its text with this one).
        for (std::size_t i = 0; i < city_scene->missions_panel.size(); ++i)
            if (int(i) != mission) hide(city_scene->missions_panel[i]);
        show(entry(city_scene->missions_panel, mission));
        hide(city_scene->instructions_cartrigger);
    } else if (tag == kDoorZone) {
        switch_on_doors(*city_scene);
    } else if (const int target = mission_target_zone(tag); target == kMission4Target) {
        // Tested before the general target branch, which would otherwise take this target too and
        // show its enemies before the cut-scene.
        start_routine(dealy(zone), "dealy");
    } else if (target >= 0) {
        hide(zone);
        play_audio(city_scene->take_you_weapon_and_kill_enemy);
        show(enemy_group(*city_scene, target));
        city_scene->mission_map_exit();
    }
}

// Mission start, door and target zones have no branch here, so an offer shown on entering stays on
// the screen after the player walks out.
void Playercollision::on_trigger_exit(engine::Collider& other) {
    gameplay* city_scene = gameplay::Instance.get();
    if (!city_scene) return;
    const std::string& tag = other.object().tag;
    if (boarding_zone(tag) >= 0) {
        city_scene->carno = 0;
        hide(city_scene->Door_btn_Enter);
    } else if (tag == kHelicopterZone) {
        hide(city_scene->helecopter_enter);
    } else if (tag == kVehicleArea) {
        hide(city_scene->bike_btn);
    }
}

void Playercollision::on_disable() {
    gameplay* city_scene = gameplay::Instance.get();
    if (!city_scene) return;
    hide(city_scene->Door_btn_Enter);
    hide(city_scene->helecopter_enter);
    hide(city_scene->bike_btn);
}

engine::Routine Playercollision::dealy(engine::Ref<engine::SceneObject> zone) {
    // The controller is read through its handle after each wait: a routine step that finds it
    // gone ends the routine.
    const engine::Ref<gameplay> city_scene = gameplay::Instance;
    hide(zone);
    play_audio(city_scene->take_you_weapon_and_kill_enemy);
    hide(city_scene->jutps);
    co_await engine::seconds(kArrivalSceneDelay);
    begin_arrival_scene(*city_scene);
    co_await engine::seconds(kArrivalOnFoot);
    end_arrival_scene(*city_scene);
    show(city_scene->jutps);
    // Comes last, so the enemies appear only when the cut-scene is over: 1 s of delay plus 15 s of
    // scene, about 16 s after the zone was reached.
    show(city_scene->mission_4_enemy);
}
