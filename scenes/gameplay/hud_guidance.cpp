#include "scenes/gameplay/hud_guidance.h"

#include <algorithm>

#include "engine/platform/input.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/city/gameplay/gameplay.h"
#include "kits/character/health.h"
#include "kits/minimap/minimap_renderer.h"
#include "kits/vehicle/vehicle_camera.h"
#include "engine/core/scene_object.h"

namespace scenes::city_play {

namespace {

const engine::Vec4 kStartMark{1, 0.85f, 0.1f, 1};
const engine::Vec4 kTargetMark{1, 0.2f, 0.15f, 1};
const engine::Vec4 kEnemyMark{0.95f, 0.3f, 0.3f, 1};


std::string key(std::string_view action) { return "[" + engine::input().action_label(action) + "]"; }

const gameplay::Object& enemy_group(const gameplay& g, int mission) {
    const gameplay::Object* groups[5] = {&g.mission_1_enemy, &g.mission_2_enemy, &g.mission_3_enemy, &g.mission_4_enemy,
                                         &g.mission_5_enemy};
    return *groups[std::clamp(mission, 0, 4)];
}

// The mission's target zone, under its content; missing for mission 5.
engine::SceneObject* target_zone(const gameplay& g, int mission) {
    if (mission < 0 || std::size_t(mission) >= g.level.size() || !g.level[std::size_t(mission)]) return nullptr;
    return g.level[std::size_t(mission)]->find_child("mission" + std::to_string(mission + 1) + "end");
}

bool driving(const gameplay& g) { return g.rcc_camera && g.rcc_camera->object().active_in_hierarchy(); }
bool flying(const gameplay& g) { return shown(g.helecopter_exit); }

std::string in_mission_objective(const gameplay& g) {
    const int i = std::clamp(g.levelno, 0, 4);
    if (shown(enemy_group(g, i))) {
        const int left = std::max(0, target_of(g, i) - defeats_of(g, i));
        if (left == 0) return "Mission " + std::to_string(i + 1) + " done!";
        const std::string count = "Enemies left: " + std::to_string(left) + " of " + std::to_string(target_of(g, i));
        if (driving(g)) return "Get out of the car " + key("enter_exit") + " and fight: " + count;
        return count + " - fire " + key("fire") + " or left click, turn with the mouse";
    }
    engine::SceneObject* zone = target_zone(g, i);
    if (zone && zone->active_in_hierarchy())
        return std::string(driving(g) || flying(g) ? "Drive" : "Go") + " to the red mark: follow the blue route on the map";
    return {};
}

std::string free_roam_objective(const gameplay& g) {
    for (std::size_t i = 0; i < g.missions_panel.size(); ++i)
        if (shown(g.missions_panel[i])) return "Mission " + std::to_string(i + 1) + ": press Accept " + key("accept") + " to start";
    if (shown(g.mission_des_panel)) return "Choose a mission: its start gets a route on the map";
    const int next = next_mission(g);
    if (next < 0) return shown(g.Door_btn_Enter) ? "Get in the car " + key("enter_exit") : "Explore the city";
    const std::string where = " to the yellow marker (the start of mission " + std::to_string(next + 1) + ")";
    if (shown(g.Door_btn_Enter)) return "Walk" + where + " or get in the car " + key("enter_exit");
    // A mission starts when the player walks into its marker, so a driver is told to get out there.
    const std::string on_foot_there = driving(g) || flying(g) ? ", get out " + key("enter_exit") + " and walk in" : "";
    if (g.in_mission_des && shown(g.minimap_routes))
        return std::string(driving(g) ? "Drive" : "Go") + " to the marked start (follow the blue route)" + on_foot_there;
    return (driving(g) ? "Drive" : flying(g) ? "Fly" : "Walk") + where + on_foot_there;
}

}  // namespace

int next_mission(const gameplay& g) {
    for (std::size_t i = 0; i < g.mission_tag.size(); ++i)
        if (shown(g.mission_tag[i])) return int(i);
    return -1;
}

int defeats_of(const gameplay& g, int mission) {
    const int counts[5] = {g.minenemy, g.minenemy2, g.minenemy3, g.minenemy4, g.minenemy5};
    return counts[std::clamp(mission, 0, 4)];
}

int target_of(const gameplay& g, int mission) {
    const int targets[5] = {g.maxenemy, g.maxenemy2, g.maxenemy3, g.maxenemy4, g.maxenemy5};
    return targets[std::clamp(mission, 0, 4)];
}

std::string objective_for(const gameplay& g) {
    if (shown(g.failpanel) || shown(g.cutsceneobject) || shown(g.pausepanel) || shown(g.loadingpanel)) return {};
    // The start zone's own "get out of the car" instruction stands where the line does.
    if (shown(g.instructions_cartrigger)) return {};
    if (shown(g.mission_passed)) return "Mission passed! Press Continue " + key("accept");
    if (g.in_mission) return in_mission_objective(g);
    return free_roam_objective(g);
}

void ObjectiveLine::on_update() {
    const gameplay* g = gameplay::Instance.get();
    const std::string line = g ? objective_for(*g) : std::string();
    if (text && text->text != line) text->text = line;
    if (backdrop && backdrop->active_self() != !line.empty()) backdrop->set_active(!line.empty());
    // The next mission's start stands out among the start marks.
    if (g && g->minimap_render) {
        const int next = next_mission(*g);
        for (auto& mark : g->minimap_render->marks)
            for (std::size_t i = 0; i < g->mission_tag.size(); ++i)
                if (mark.object == g->mission_tag[i]) mark.radius = int(i) == next ? 7.0f : 3.5f;
    }
}

void build_guidance(Assembly& a) {
    gameplay& g = *a.controller;

    // The objective line sits under the top banner, over a dark strip, between the pause and
    // health row at the top left and the minimap at the top right: on a HUD no wider than drawn
    // (a phone held upright, a window without banners) it keeps clear of both.
    SceneObject& strip = panel(a, "objective", *a.hud, {0, 210}, {800, 44}, {0, 0, 0, 0.55f});
    strip.get<engine::Image>()->raycast_target = false;
    engine::Text& line = label(*a.hud, "objective text", "", {0, 210}, {790, 44}, 21);
    auto& objective    = a.hud->add<ObjectiveLine>();
    objective.text     = engine::Ref<engine::Text>(line);
    objective.backdrop = Object(strip);

    // Each offer says what the mission asks.
    for (std::size_t i = 0; i < g.missions_panel.size(); ++i) {
        if (!g.missions_panel[i]) continue;
        const std::string goal = i == 4 ? "Goal: defeat the boss's guards where the intro leaves you."
                                        : "Goal: go to the red mark on the map and defeat the enemies there.";
        label(*g.missions_panel[i], "goal", goal, {0, -16}, {700, 26}, 19).colour = {1, 0.85f, 0.3f, 1};
    }

    // The failed panel names the reason: the only way to fail is the body's health running out.
    engine::Text& reason = label(*g.failpanel, "reason", "", {0, 30}, {600, 40}, 24);
    if (auto* health = g.Gangster->get<kits::character::Health>())
        health->on_death.add([t = engine::Ref<engine::Text>(reason)] {
            if (t) t->text = "Your health ran out: the enemies beat you.";
        });

    // Marks on the minimap.
    auto& marks = g.minimap_render->marks;
    for (const auto& tag : g.mission_tag) marks.push_back({tag, kStartMark, 6, true});
    for (int i = 0; i < int(g.level.size()); ++i)
        if (engine::SceneObject* zone = target_zone(g, i)) marks.push_back({Object(*zone), kTargetMark, 7, true});
    for (const auto* list : {&g.missionenemy1, &g.missionenemy2, &g.missionenemy3, &g.missionenemy4, &g.missionenemy5})
        for (const auto& enemy : *list) marks.push_back({enemy, kEnemyMark, 3, false});
}

}  // namespace scenes::city_play
