/*
 * Builds the five missions, the nine cut-scenes, the doors and the vehicle area, and stores
 * handles to them in the gameplay controller. Missions are built in order, since the controller's
 * lists are filled by appending and a list position stands for a mission. Levels, enemy groups and
 * cut-scenes are left inactive here, to be switched on during play. An enemy's death calls its
 * mission's counter operation by name. The player's body has to exist first, because enemies take
 * it as their target.
 */
#include "scenes/gameplay/missions.h"

#include <cmath>

#include "engine/media/animator.h"
#include "engine/media/timeline.h"
#include "engine/media/timeline_player.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/city/gameplay/gameplay.h"
#include "game/city/life/enemy_health_bar.h"
#include "kits/character/enemy_brain.h"
#include "scenes/city/limb_swing.h"
#include "kits/character/health.h"
#include "scenes/gameplay/car_parts.h"
#include "scenes/gameplay/hud_combat.h"

namespace scenes::city_play {

namespace {

const char* const kCounters[5] = {"gameplay.counterenemy", "gameplay.counterenemy2", "gameplay.counterenemy3",
                                  "gameplay.counterenemy4", "gameplay.counterenemy5"};

// The index is the cut-scene's number, shared with kCutsceneLengths and cutscene_focus: entry 6
// has this crossing caption, length 15 and the focus mission_target[3]. Reordering one means
// reordering all three.
const char* const kCaptions[9] = {
    "Mission 1: the boss wants his money back.",     "Mission 1 done: the debt is paid.",
    "Mission 2: two dealers took our corner.",       "Mission 2 done: the corner is ours again.",
    "Mission 3: clear the warehouse of the gang.",   "Mission 4: the convoy comes through downtown.",
    "Mission 4: they are waiting at the crossing.",  "Mission 5: the final score. Take them all down.",
    "Welcome to the city. Find a car and explore.",
};

// A point 30 units from `from` along a road that stays inside the city.
engine::Vec3 along_road(const Assembly& a, const engine::Vec3& from) {
    const auto box = a.layout.extent();
    const float step = 30;
    // Tried in the order +x, -x, +z, -z; the first end point inside the city's extent wins, and
    // with none the start itself is returned. From x = 90 in a city ending at x = 100, +30 gives
    // 120 and fails, so the point goes to x = 60.
    for (engine::Vec3 d : {engine::Vec3(step, 0, 0), engine::Vec3(-step, 0, 0), engine::Vec3(0, 0, step), engine::Vec3(0, 0, -step)})
        if (box.contains(from + d)) return from + d;
    return from;
}

// Finds a spot 9 units down a road from the crossing and 6.5 to its side, in the first of four
// directions that lands inside the city, or else the crossing itself. For d = (0, 0, 1) the side
// is (1, 0, 0), which gives crossing + (6.5, 0, 9).
engine::Vec3 beside(const Assembly& a, const engine::Vec3& crossing) {
    const auto box = a.layout.extent();
    for (engine::Vec3 d : {engine::Vec3(0, 0, 1), engine::Vec3(0, 0, -1), engine::Vec3(1, 0, 0), engine::Vec3(-1, 0, 0)}) {
        const engine::Vec3 at = crossing + d * 9.0f + engine::Vec3(d.z, 0, -d.x) * 6.5f;
        if (box.contains(at)) return at;
    }
    return crossing;
}

// A gang member: dark clothes, a red head scarf, a gun held out in the right hand.
void add_armed_figure(SceneObject& enemy) {
    const auto clothes = paint("enemy_clothes", {0.13f, 0.13f, 0.15f, 1});
    const auto jacket  = paint("enemy_jacket", {0.3f, 0.22f, 0.15f, 1});
    const auto skin    = paint("enemy_skin", {0.72f, 0.55f, 0.42f, 1});
    const auto scarf   = paint("enemy_scarf", {0.8f, 0.1f, 0.1f, 1});
    const auto steel   = paint("weapon_steel", {0.2f, 0.2f, 0.22f, 1});
    using S            = engine::PrimitiveShape;
    part(enemy, "torso", S::cube, jacket, {0, 1.35f, 0}, {0.5f, 0.56f, 0.3f});
    part(enemy, "hips", S::cube, clothes, {0, 0.95f, 0}, {0.44f, 0.25f, 0.26f});
    part(enemy, "head", S::sphere, skin, {0, 1.82f, 0}, {0.3f, 0.32f, 0.3f});
    part(enemy, "scarf", S::cylinder, scarf, {0, 1.92f, 0}, {0.32f, 0.07f, 0.32f});
    // The free arm and the legs swing as the enemy walks (a capsule part is 2 long: its top is
    // its scale up); the gun arm stays held out.
    auto& walk = enemy.add<scenes::LimbSwing>();
    walk.add_limb(part(enemy, "arm L", S::capsule, jacket, {-0.34f, 1.35f, 0}, {0.13f, 0.3f, 0.13f}), 0.3f, 1);
    part(enemy, "arm R", S::capsule, jacket, {0.3f, 1.42f, 0.25f}, {0.13f, 0.3f, 0.13f})
        .transform.set_local_rotation(engine::euler(80, 0, 0));
    // Opposite signs put the left leg out of step with the right leg and with the left arm.
    walk.add_limb(part(enemy, "leg L", S::capsule, clothes, {-0.12f, 0.45f, 0}, {0.16f, 0.42f, 0.16f}), 0.42f, -1);
    walk.add_limb(part(enemy, "leg R", S::capsule, clothes, {0.12f, 0.45f, 0}, {0.16f, 0.42f, 0.16f}), 0.42f, 1);
    part(enemy, "gun", S::cube, steel, {0.3f, 1.45f, 0.62f}, {0.09f, 0.14f, 0.45f});
}

void add_health_bar(SceneObject& enemy, kits::character::Health& health) {
    // A world canvas: the bar stands above the enemy facing the camera, a dark back with the red
    // fill over it.
    SceneObject& bar    = enemy.add_child("health bar");
    auto&        canvas = bar.add<engine::Canvas>();
    canvas.in_world     = true;
    canvas.world_size   = {1.2f, 0.15f};
    auto& back          = bar.add<engine::Image>();
    back.colour         = {0.05f, 0.05f, 0.05f, 0.7f};
    back.raycast_target = false;
    SceneObject& inside = bar.add_child("fill");
    inside.add<engine::UiRect>().fill_parent();
    auto& fill          = inside.add<engine::Image>();
    fill.type           = engine::ImageType::filled;
    fill.colour         = {0.9f, 0.1f, 0.1f, 1};
    fill.raycast_target = false;
    auto& shown      = bar.add<EnemyHealthBar>();
    shown.health     = engine::Ref<kits::character::Health>(health);
    shown.healthFill = engine::Ref<engine::Image>(fill);
    shown.offset     = {0, 2.3f, 0};
}

// Places enemy k by its number: k % 4 picks the road arm, k / 4 the row along it, and even or odd
// the side. With k = 5 the arm is (0, 0, 1), the distance 18 + 5 = 23 and the side -2, so it
// stands at centre + (-2, 0, 23).
SceneObject& build_enemy(Assembly& a, int mission, int k, SceneObject& group, const engine::Vec3& centre) {
    gameplay&    g     = *a.controller;
    SceneObject& enemy = object(a, "missionenemy" + std::to_string(mission + 1) + "[" + std::to_string(k) + "]", &group);
    // Spread over the four road arms of the crossing, two lanes apart, clear of the buildings.
    const engine::Vec3 arms[4] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
    const engine::Vec3 arm     = arms[k % 4];
    const engine::Vec3 across(arm.z, 0, -arm.x);
    // They wait down the road, out of reach, and come for the player once the fight begins.
    const float        along = 18 + 5.0f * float(k / 4);
    enemy.transform.set_position(centre + arm * along + across * (k % 2 == 0 ? 2.0f : -2.0f));
    enemy.transform.set_rotation(engine::look_rotation(-arm));
    // The player's weapon has only this layer in its aim mask, so an enemy put on another layer
    // would drop out of its aiming.
    enemy.layer = a.layers.enemies;
    add_armed_figure(enemy);
    auto& collider  = enemy.add<engine::CapsuleCollider>();
    collider.center = {0, 1, 0};
    auto& health      = enemy.add<kits::character::Health>();
    health.health     = kEnemyHealth;
    health.max_health = kEnemyHealth;
    // A string held by value in the handler, which runs long after this function has returned.
    const std::string counter = kCounters[mission];
    health.on_death.add([counter] { call_operation(counter); });
    // A defeated enemy leaves the street, so it takes no further shots.
    health.on_death.add([body = Object(enemy)] {
        if (body) body->set_active(false);
    });
    auto& brain         = enemy.add<kits::character::EnemyBrain>();
    // Read at build time, so build_player_body has to set g.Gangster before the missions are
    // built.
    brain.target        = g.Gangster;
    brain.attack_damage = 6;
    brain.move_speed    = 2.5f;
    add_health_bar(enemy, health);
    add_hit_flash(enemy, health);
    return enemy;
}

void build_mission(Assembly& a, int i) {
    gameplay&          g      = *a.controller;
    const std::size_t  at     = std::size_t(i);
    const engine::Vec3 start  = a.place(indexed("mission_start", at));
    // The fifth mission has no target place of its own, so along_road makes one from its start; it
    // also gets no end zone below.
    const engine::Vec3 target = i < 4 ? a.place(indexed("mission_target", at)) : along_road(a, start);
    const engine::Quat none   = engine::identity_rotation();

    SceneObject& marker = object(a, indexed("mission_tag", at));
    marker.transform.set_position(start);
    part(marker, "beacon", engine::PrimitiveShape::cylinder, paint("mission_beacon", {1, 0.85f, 0.1f, 0.8f}), {0, 3, 0},
         {1.2f, 3, 1.2f});
    zone(a, "mission" + std::to_string(i + 1), start, {10, 4, 10});
    // Appending is right only because build_missions goes through i in ascending order: entry i of
    // each list must belong to mission i.
    g.mission_tag.push_back(Object(marker));
    g.mission_start_des.push_back(Object(placement(a, indexed("mission_start_des", at), start, none)));
    g.manimap_destination.push_back(Object(placement(a, indexed("manimap_destination", at), target, none)));

    SceneObject& content = object(a, indexed("level", at));
    if (i < 4) zone(a, "mission" + std::to_string(i + 1) + "end", target, {12, 4, 12}, &content);
    SceneObject& group = object(a, "mission_" + std::to_string(i + 1) + "_enemy", &content);
    // The content around it is inactive too, so enemies appear only once both the level and this
    // group are switched on. The end zone hangs on the content alone and can be reached before the
    // fight starts.
    group.set_active(false);
    std::vector<Object>* lists[5] = {&g.missionenemy1, &g.missionenemy2, &g.missionenemy3, &g.missionenemy4, &g.missionenemy5};
    for (int k = 0; k < kMissionEnemies[i]; ++k) lists[i]->push_back(Object(build_enemy(a, i, k, group, target)));
    content.set_active(false);
    g.level.push_back(Object(content));
    Object* groups[5] = {&g.mission_1_enemy, &g.mission_2_enemy, &g.mission_3_enemy, &g.mission_4_enemy, &g.mission_5_enemy};
    *groups[i] = Object(group);

    a.require_all("gameplay", "missionenemy" + std::to_string(i + 1), *lists[i], std::size_t(kMissionEnemies[i]));
    a.require("gameplay", "mission_" + std::to_string(i + 1) + "_enemy", *groups[i]);
}

// Where the body is put during missions: after the intros of missions 1-4 near their starts, after
// mission 4's arrival near its target, after mission 5's intro near its start.
void build_gangster_positions(Assembly& a) {
    gameplay&  g    = *a.controller;
    // On the sidewalk of a road leaving the place, outside its zone (so the body is not offered the
    // mission again when it is put there).
    const auto near = [&](std::string_view place) { return beside(a, a.place(place)); };
    // The order fixes the list positions: 0 to 3 are the starts of missions 1 to 4, 4 is mission
    // 4's target, and mission 5's start therefore comes at 5, not 4.
    const std::string places[6] = {"mission_start[0]", "mission_start[1]", "mission_start[2]",
                                   "mission_start[3]", "mission_target[3]", "mission_start[4]"};
    for (std::size_t k = 0; k < 6; ++k)
        g.gangster_position.push_back(
            Object(placement(a, indexed("gangster_position", k), near(places[k]), engine::identity_rotation())));
    a.require_all("gameplay", "gangster_position", g.gangster_position, 6);
}

// Where each cut-scene's camera looks: the mission's start, its target, or the player's spawn.
engine::Vec3 cutscene_focus(const Assembly& a, int entry) {
    // Entries 0 and 1, and likewise 2 and 3, are the opening and the ending of one mission and
    // share its start; missions 3 and 5 have an opening only. Entry 8, the welcome, takes the
    // default.
    switch (entry) {
    case 0: case 1: return a.place("mission_start[0]");
    case 2: case 3: return a.place("mission_start[1]");
    case 4: return a.place("mission_start[2]");
    case 5: return a.place("mission_start[3]");
    case 6: return a.place("mission_target[3]");
    case 7: return a.place("mission_start[4]");
    default: return a.place("player_spawn");
    }
}

}  // namespace

void build_missions(Assembly& a) {
    gameplay& g = *a.controller;
    for (int i = 0; i < 5; ++i) build_mission(a, i);
    build_gangster_positions(a);
    a.require_all("gameplay", "mission_tag", g.mission_tag, 5);
    a.require_all("gameplay", "mission_start_des", g.mission_start_des, 5);
    a.require_all("gameplay", "manimap_destination", g.manimap_destination, 5);
    a.require_all("gameplay", "level", g.level, 5);
}

// All nine timelines drive one shared camera under cutsceneobject, while each has its own player
// on its own inactive object. A scene is therefore seen only when both cutsceneobject and its own
// object are active.
void build_cutscenes(Assembly& a) {
    gameplay&    g   = *a.controller;
    SceneObject& rig = object(a, "cutsceneobject");
    SceneObject& eye = rig.add_child("camera");
    eye.add<engine::Camera>().depth = 5;
    rig.set_active(false);
    g.cutsceneobject = Object(rig);

    for (int k = 0; k < 9; ++k) {
        const double       length = kCutsceneLengths[k];
        const engine::Vec3 focus  = cutscene_focus(a, k);
        auto timeline = std::make_shared<engine::Timeline>(indexed("cutscene", std::size_t(k)), length);
        // A slow half circle round the focus, looking at it.
        for (int step = 0; step <= 4; ++step) {
            // Five keys share out the length evenly, and the angle from 0 to half a turn. For
            // length 10 they fall at 0, 2.5, 5, 7.5 and 10, while the eye's offset from the focus
            // goes from (18, 9, 0) through (0, 9, 18) to (-18, 9, 0).
            const float        t   = float(step) / 4;
            const float        ang = 3.1416f * t;
            const engine::Vec3 eye_at = focus + engine::Vec3(std::cos(ang) * 18, 9, std::sin(ang) * 18);
            timeline->camera_key(length * t, eye_at, engine::look_rotation(focus - eye_at));
        }
        timeline->caption(kCaptions[k], 0.5, length - 0.5);
        SceneObject& holder = object(a, indexed("cutscene", std::size_t(k)));
        auto&        player = holder.add<engine::TimelinePlayer>();
        player.timeline     = timeline;
        player.camera       = Object(eye);
        // Without a caption text in the assembly the player simply gets no caption handler. The
        // handler holds its own copy of the handle and tests it again for each line.
        if (a.caption)
            player.caption_text = [text = a.caption](const std::string& line) {
                if (text) text->text = line;
            };
        holder.set_active(false);
        g.cutscene.push_back(engine::Ref<engine::TimelinePlayer>(player));
        a.require("gameplay", indexed("cutscene", std::size_t(k)), g.cutscene.back());
    }
    a.require("gameplay", "cutsceneobject", g.cutsceneobject);
}

void build_door_and_vehicle_zones(Assembly& a) {
    gameplay&          g    = *a.controller;
    const engine::Vec3 door = a.place("door");
    const engine::Quat turn = a.heading("door");
    for (int k = 0; k < 3; ++k) {
        // The doors stand in a row along the door place's own x axis, at -2.2, 0 and 2.2;
        // multiplying by turn keeps the row aligned with the place whichever way it faces.
        SceneObject& d = placement(a, indexed("doors", std::size_t(k)), door + turn * engine::Vec3(float(k - 1) * 2.2f, 0, 0), turn);
        // The leaf is 1 wide and centred 0.5 aside, so its edge lies on the object's origin and
        // turning the object swings the leaf as on a hinge.
        part(d, "leaf", engine::PrimitiveShape::cube, paint("door_wood", {0.4f, 0.25f, 0.12f, 1}), {0.5f, 1.1f, 0},
             {1, 2.2f, 0.08f});
        auto& animator = d.add<engine::Animator>();
        animator.set_controller(door_open_controller());
        // Disabled so that the opening does not play at once; the doors move only after something
        // enables the animator.
        animator.set_enabled(false);
        g.doors.push_back(Object(d));
    }
    zone(a, "dooranimation", door, {8, 3, 5});
    zone(a, "VehicleArea", a.place("vehicle_area"), {8, 3, 8});
    a.require_all("gameplay", "doors", g.doors, 3);
}

}  // namespace scenes::city_play
