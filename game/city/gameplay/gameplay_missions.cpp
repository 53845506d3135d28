// Mission flow: enemy set-up by device memory, the periodic offer, routes to mission starts,
// accepting and the intro cut-scenes, defeat counters and passed sequences, continuing, stored
// progress, and the player's death.
#include "engine/core/engine.h"
#include "engine/media/audio_source.h"
#include "engine/media/timeline_player.h"
#include "engine/store/preferences.h"
#include "game/city/gameplay/gameplay.h"
#include "game/city/gameplay/scene_switches.h"
#include "game/common/pref_keys.h"
#include "game/shell/facade_requests.h"
#include "game/services/firebase_analytics_handler.h"
#include "kits/minimap/minimap_renderer.h"
#include "kits/minimap/minimap_route.h"
#include "kits/vehicle/vehicle_camera.h"

using namespace city;
using shell::hide_banner;
using shell::show_banner;
using shell::show_interstitial;
namespace keys = game::keys;

namespace {


// Per mission (index 0 to 4): its intro cut-scene entry, the intro's length and the entry of
// `gangster_position` where the on-foot body starts afterwards.
struct IntroPlan {
    int    cutscene_entry;
    double wait;
    int    start_place;
};
// Indexed by mission. Index 4, for example, plays `cutscene` entry 7 for 25 s and then puts the
// body at `gangster_position` entry 5. The entries skipped here are used elsewhere: cut-scenes 1
// and 3 are the outros of delay() and delay2(), and cut-scene 6 and place 4 belong to the
// mission-4 arrival.
constexpr IntroPlan kIntros[5] = {{0, 25, 0}, {2, 17, 1}, {4, 29.1, 2}, {5, 12, 3}, {7, 25, 5}};

constexpr int kMission4 = 3;
constexpr int kMission5 = 4;


kits::minimap::MinimapRoute* route_on(const Object& routes) {
    return routes ? routes->get<kits::minimap::MinimapRoute>() : nullptr;
}

void clear_destination(const Object& routes) {
    if (auto* route = route_on(routes)) route->clear_destination();
}

void set_destination(const Object& routes, const Object& destination) {
    if (auto* route = route_on(routes)) route->set_destination(destination);
}

}  // namespace

// --- enemy set-up by device memory (only the row of the current mission runs)

void gameplay::setup_enemies(Objects& enemies, std::initializer_list<int> low_memory_entries, int& target,
                             int& defeats) {
    if (engine().device().memory_mb() < kLowMemoryBelowMb) {
        for (const Object& enemy : enemies) hide(enemy);
        for (int i : low_memory_entries) show(entry(enemies, i));
        // The target has to match the number of enemies shown, because count_defeat() starts the
        // passed sequence on reaching it. For mission index 2 the list {0, 3, 5, 7} gives a target
        // of 4.
        target = static_cast<int>(low_memory_entries.size());
        return;
    }
    for (const Object& enemy : enemies) show(enemy);
    target  = static_cast<int>(enemies.size());
    defeats = 0;
}

// Depends on levelno, which intro() sets. Each mission has its own target and defeat counter,
// passed by reference so that setup_enemies() can write them.
void gameplay::Enemy_Ram() {
    switch (levelno) {
        case 0: setup_enemies(missionenemy1, {0}, maxenemy, minenemy); break;
        case 1: setup_enemies(missionenemy2, {0}, maxenemy2, minenemy2); break;
        case 2: setup_enemies(missionenemy3, {0, 3, 5, 7}, maxenemy3, minenemy3); break;
        case 3: setup_enemies(missionenemy4, {0, 3}, maxenemy4, minenemy4); break;
        case 4: setup_enemies(missionenemy5, {0, 3}, maxenemy5, minenemy5); break;
        default: break;
    }
}

// --- offer and routes

void gameplay::mission_panel_delay() {
    // The offer stays away while a mission runs and also once a route to a start has been chosen;
    // countiune_level() clears both flags.
    if (!in_mission && !in_mission_des) show(mission_des_panel);
}

void gameplay::route_to_start(int mission) {
    in_mission_des = true;
    // During a mission the route belongs to the target set by intro(), so a map button must not
    // replace it.
    if (in_mission) return;
    clear_destination(minimap_routes);
    set_destination(minimap_routes, entry(mission_start_des, mission));
    show(minimap_routes);
}

void gameplay::mission_map_1() { route_to_start(0); }
void gameplay::mission_map_2() { route_to_start(1); }
void gameplay::mission_map_3() { route_to_start(2); }
void gameplay::mission_map_4() { route_to_start(3); }
void gameplay::mission_map_5() { route_to_start(4); }

void gameplay::mission_map_exit() {
    // Does nothing during a mission, which is why countiune_level() clears in_mission before it
    // calls this.
    if (in_mission) return;
    clear_destination(minimap_routes);
    hide(minimap_routes);
}

// --- accept and intro

void gameplay::accept(int mission) {
    in_mission = true;
    hide(entry(missions_panel, mission));
    clear_destination(minimap_routes);
    // Arms the passed sequence again, so that a mission played a second time can also be passed.
    passed_started_[mission] = false;
    services::log_mission_event("Mission_Started", mission);
}

void gameplay::acpect1() {
    accept(0);
    start_routine(levels1(), "levels1");
}
void gameplay::acpect2() {
    accept(1);
    start_routine(levels2(), "levels2");
}
void gameplay::acpect3() {
    accept(2);
    start_routine(levels3(), "levels3");
}
void gameplay::acpect4() {
    accept(3);
    start_routine(levels4(), "levels4");
}
void gameplay::acpect5() {
    accept(4);
    start_routine(levels5(), "levels5");
}

engine::Routine gameplay::levels1() { co_await intro(0); }
engine::Routine gameplay::levels2() { co_await intro(1); }
engine::Routine gameplay::levels3() { co_await intro(2); }
engine::Routine gameplay::levels4() { co_await intro(3); }
engine::Routine gameplay::levels5() { co_await intro(4); }

engine::Routine gameplay::intro(int mission) {
    const IntroPlan plan  = kIntros[mission];
    const Object    scene = object_of(entry(cutscene, plan.cutscene_entry));
    // From here on Enemy_Ram(), countiune_level() and the player's death act on this mission, as
    // they all read levelno.
    levelno = mission;
    show(entry(level, mission));
    hide(object_of(minimap_render));
    hide(minimap_routes);
    hide(object_of(rcc_camera));
    hide(rcc_canvas);
    hide(jutps);
    if (mission == kMission4) show(Gangster);
    show(cutsceneobject);
    show(scene);
    door_btns();
    pause_audio(Gameplay_music);
    set_destination(minimap_routes, entry(manimap_destination, mission));
    // A fixed time ends the intro, not the timeline itself, so a cut-scene whose length changes
    // needs its `wait` in kIntros changed too.
    co_await engine::seconds(plan.wait);
    hide(entry(mission_tag, mission));
    hide(cutsceneobject);
    hide(scene);
    play_audio(Gameplay_music);
    show(Gangster);
    show(jutps);
    show(minimap_routes);
    show(object_of(minimap_render));
    hide(entry(missions_panel, mission));
    move_to(Gangster, entry(gangster_position, plan.start_place));
    if (mission == kMission5) show(mission_5_enemy);
}

// --- defeats and passed sequences

// Counts one defeat; the passed sequence starts once per mission run, when the count first
// reaches the target (later defeats would replay the outro, the panel and the interstitial).
void gameplay::count_defeat(int mission, int& defeats, int target) {
    ++defeats;
    // With a target of 4, defeats 1 to 3 return here, the 4th sets the flag and starts the
    // sequence, and a 5th is still counted but returns because the flag is set.
    if (defeats < target || passed_started_[mission]) return;
    passed_started_[mission] = true;
    services::log_mission_event("Mission_Passed", mission, {{"enemies", std::to_string(defeats)}});
    start_passed(mission);
}

// Missions 0 and 1 lead to an outro cut-scene; 2 to 4 go straight to the result panel.
void gameplay::start_passed(int mission) {
    switch (mission) {
        case 0: start_routine(delay(), "delay"); break;
        case 1: start_routine(delay2(), "delay2"); break;
        case 2: start_routine(delay3(), "delay3"); break;
        case 3: start_routine(delay4(), "delay4"); break;
        case 4: start_routine(delay5(), "delay5"); break;
        default: break;
    }
}

void gameplay::counterenemy() { count_defeat(0, minenemy, maxenemy); }
void gameplay::counterenemy2() { count_defeat(1, minenemy2, maxenemy2); }
void gameplay::counterenemy3() { count_defeat(2, minenemy3, maxenemy3); }
void gameplay::counterenemy4() { count_defeat(3, minenemy4, maxenemy4); }
void gameplay::counterenemy5() { count_defeat(4, minenemy5, maxenemy5); }

engine::Routine gameplay::delay() { co_await passed_with_outro(1, 10); }
// The outro length excludes the fixed waits around it: 4 + 18.5 + 3 s, so the interstitial comes
// 25.5 s after the last defeat.
engine::Routine gameplay::delay2() { co_await passed_with_outro(3, 18.5); }
engine::Routine gameplay::delay3() { co_await passed_without_outro(false); }
engine::Routine gameplay::delay4() { co_await passed_without_outro(false); }
engine::Routine gameplay::delay5() { co_await passed_without_outro(true); }

// Leaves the body, the minimap and the music off at its end. countiune_level() brings them back,
// so the player has to continue from the result panel to get them.
engine::Routine gameplay::passed_with_outro(int cutscene_entry, double outro) {
    co_await engine::seconds(4);
    const Object scene = object_of(entry(cutscene, cutscene_entry));
    hide(Gangster);
    hide(jutps);
    show(cutsceneobject);
    hide(object_of(minimap_render));
    show(scene);
    pause_audio(Gameplay_music);
    co_await engine::seconds(outro);
    show_result(mission_passed);
    co_await engine::seconds(3);
    hide(cutsceneobject);
    hide(scene);
    show_interstitial();
}

engine::Routine gameplay::passed_without_outro(bool last_mission) {
    co_await engine::seconds(4);
    hide(Gangster);
    hide(jutps);
    hide(object_of(minimap_render));
    show_result(mission_passed);
    // Keeps mission_panel_delay() from offering another mission after the last one.
    if (last_mission) in_mission_des = true;
    co_await engine::seconds(3);
    show_interstitial();
}

// --- continuing and progress

void gameplay::countiune_level() {
    // Both flags must be cleared before mission_map_exit() at the end, which returns early while
    // in_mission is set and would leave the old route on the minimap.
    in_mission     = false;
    in_mission_des = false;
    show(jutps);
    show(Gangster);
    hide(mission_passed);
    hide(entry(level, levelno));
    show(object_of(minimap_render));
    hide(entry(mission_des_btn_minimap, levelno));
    SaveProgress(levelno);
    switch (levelno) {
        case 0:
        case 1:
            // Only missions 0 and 1 restart the music here, because their passed sequence paused
            // it for the outro; the passed sequences of the others leave it alone.
            play_audio(Gameplay_music);
            play_audio(entry(mission_complete_instruction, levelno));
            break;
        case 2:
        case 3: play_audio(entry(mission_complete_instruction, levelno)); break;
        case 4:
            play_audio(entry(mission_complete_instruction, levelno));
            // Set again because the top of this method cleared it; without this the offer would
            // return after the last mission.
            in_mission_des = true;
            break;
        default: break;
    }
    mission_map_exit();
}

void gameplay::SaveProgress(int levelIndex) {
    engine::prefs().set_int(keys::level_completed_key(levelIndex), 1);
    // Written out at once, so the progress does not depend on a later flush.
    engine::prefs().flush();
}

// --- the player's death

void gameplay::counterplayer() {
    ++minplayer;
    // Deaths below maxplayer are only counted. At the limit the fail sequence runs with or without
    // a mission, but the Mission_Failed event is logged only during one.
    if (minplayer < maxplayer) return;
    if (in_mission) services::log_mission_event("Mission_Failed", levelno, {{"deaths", std::to_string(minplayer)}});
    start_routine(playerdelay(), "playerdelay");
}

// The interstitial is requested after 3 s and the fail panel follows at 4 s; the body is put away
// only once the panel has been asked for.
engine::Routine gameplay::playerdelay() {
    ResetAdTimer();
    co_await engine::seconds(3);
    show_interstitial();
    co_await engine::seconds(1);
    SaveProgress(levelno);
    show_result(failpanel);
    hide(jutps);
    hide(Gangster);
}
