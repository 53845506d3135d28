/*
 * Holds the changes made at mission targets that do not depend on how the player arrived. The
 * caller owns the timing: begin_arrival_scene and end_arrival_scene contain no wait and must be
 * called in that order around one, since the second turns back on the music and minimap that the
 * first turned off.
 */
#include "game/city/gameplay/mission_zone_steps.h"

#include "engine/media/audio_source.h"
#include "engine/media/timeline_player.h"
#include "game/city/gameplay/gameplay.h"
#include "kits/minimap/minimap_renderer.h"

namespace city {

namespace {

// Goes from the cut-scene component to the object carrying it, which is what gets shown and
// hidden; a missing entry gives an empty Object.
Object arrival_scene(const gameplay& city_scene) {
    auto scene = entry(city_scene.cutscene, kArrivalScene);
    return scene ? Object(scene->object()) : Object{};
}

Object minimap_object(const gameplay& city_scene) {
    return city_scene.minimap_render ? Object(city_scene.minimap_render->object()) : Object{};
}

}  // namespace

Object enemy_group(const gameplay& city_scene, int mission) {
    switch (mission) {
        case 0: return city_scene.mission_1_enemy;
        case 1: return city_scene.mission_2_enemy;
        case 2: return city_scene.mission_3_enemy;
        case 3: return city_scene.mission_4_enemy;
        case 4: return city_scene.mission_5_enemy;
        default: return {};
    }
}

void stop_car_at_target(gameplay& city_scene) {
    const Object car = entry(city_scene.cars, city_scene.carno);
    set_engine_running(car, false);
    set_drag(car, kStoppedDrag);
    hide(city_scene.rcc_canvas);
}

void begin_arrival_scene(gameplay& city_scene) {
    show(city_scene.cutsceneobject);
    show(arrival_scene(city_scene));
    pause_audio(city_scene.Gameplay_music);
    city_scene.mission_map_exit();
    hide(minimap_object(city_scene));
}

void end_arrival_scene(gameplay& city_scene) {
    move_to(city_scene.Gangster, entry(city_scene.gangster_position, kArrivalPlace));
    hide(city_scene.cutsceneobject);
    hide(arrival_scene(city_scene));
    play_audio(city_scene.Gameplay_music);
    show(minimap_object(city_scene));
}

}  // namespace city
