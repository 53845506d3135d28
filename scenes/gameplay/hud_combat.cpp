/*
 * Runs the fighting part of the HUD: health bar, red hurt flash, crosshair, fire button, and the
 * white flash on a body that was hit. build_combat_hud creates the parts and looks up the player's
 * health, weapon and camera, so the player's body and the HUD must exist before it. From then on
 * CombatHud reads the controller each frame and switches or colours its parts to match. HitFlash
 * works apart from it: add_hit_flash puts one on a body, where it watches that body's health and
 * swaps materials.
 */
#include "scenes/gameplay/hud_combat.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "game/city/gameplay/gameplay.h"

namespace scenes::city_play {

namespace {

constexpr double kHurtFlash   = 0.4;   // seconds the screen stays red after a hit
constexpr double kHitMarker   = 0.15;  // seconds the crosshair stays red after a hit
// In world units along the aim direction, not on the screen.
constexpr float  kAimDistance = 25;    // where the crosshair sits when the shot meets nothing


// A coloured rect that never takes a press, so it can lie over buttons without blocking them.
engine::Image& plain(SceneObject& parent, std::string name, const engine::Vec2& at, const engine::Vec2& size,
                     const engine::Vec4& colour) {
    SceneObject& o = parent.add_child(std::move(name));
    auto&        r = o.add<engine::UiRect>();
    r.anchored_position = at;
    r.set_size(size);
    auto& image          = o.add<engine::Image>();
    image.colour         = colour;
    image.raycast_target = false;
    return image;
}

}  // namespace

// A fight needs a running mission, the player on foot, and the current mission's enemy group
// switched on. levelno counts from 0 and is clamped to the five groups, so a value of 7 reads the
// fifth group instead of running past the array.
bool CombatHud::fight_on(const gameplay& g) {
    if (!g.in_mission || !shown(g.Gangster) || !shown(g.jutps)) return false;
    const gameplay::Object* groups[5] = {&g.mission_1_enemy, &g.mission_2_enemy, &g.mission_3_enemy, &g.mission_4_enemy,
                                         &g.mission_5_enemy};
    return shown(*groups[std::clamp(g.levelno, 0, 4)]);
}

void CombatHud::on_update() {
    const gameplay* g = gameplay::Instance.get();
    if (!g) return;
    const bool on_foot = shown(g->Gangster) && shown(g->jutps) && !shown(g->cutsceneobject);
    show_health(*g);
    place_crosshair(on_foot);
    const bool fight = fight_on(*g);
    // The fire button is hidden with the end of the fight, and a finger still on it may give no
    // release. Letting go here keeps the weapon from firing on.
    if (!fight && weapon) weapon->hold_trigger(false);
    set_shown(fire_button, fight);
    // The helicopter's lift slider belongs on the screen only while the helicopter is flown.
    if (g->heli_slider) {
        const bool flying = shown(g->helecopter_exit);  // its leave button stands while it is flown
        if (g->heli_slider->object().active_self() != flying) g->heli_slider->object().set_active(flying);
    }
}

// A hit is noticed by comparing the health with the value from the frame before, so healing causes
// no flash. A negative earlier value is never taken for a hit, which leaves room for "nothing read
// yet".
void CombatHud::show_health(const gameplay& g) {
    const bool visible = shown(g.Gangster) || shown(g.jutps);
    set_shown(health_bar, visible && !shown(g.cutsceneobject));
    const double now = engine::scaled_time();
    if (health) {
        const float value = health->health;
        if (last_health_ >= 0 && value < last_health_) hurt_at_ = now;
        last_health_ = value;
        // A maximum of 0 gives an empty bar instead of a division by zero. The limits are strict:
        // 60 of 100 is green, 50 of 100 amber, and 25 of 100 already red.
        const float share = health->max_health > 0 ? std::clamp(value / health->max_health, 0.0f, 1.0f) : 0.0f;
        if (health_fill) {
            health_fill->set_fill_amount(share);
            health_fill->colour = share > 0.5f ? engine::Vec4(0.2f, 0.85f, 0.3f, 1)
                                  : share > 0.25f ? engine::Vec4(0.95f, 0.75f, 0.15f, 1)
                                                  : engine::Vec4(0.95f, 0.2f, 0.15f, 1);
        }
        if (health_text) {
            // Rounded up, so 0.3 health reads "Health 1" and 0 appears only when nothing is left.
            const std::string t = "Health " + std::to_string(int(std::ceil(std::max(0.0f, value))));
            if (health_text->text != t) health_text->text = t;
        }
    }
    if (hurt_flash) {
        const double since = now - hurt_at_;
        engine::Vec4 colour = hurt_flash->colour;
        // Fades in a straight line from 0.35: after 0.2 of the 0.4 seconds the alpha is 0.175.
        // Only the alpha changes; the red was set when the image was built.
        colour.a    = since < kHurtFlash ? float(0.35 * (1 - since / kHurtFlash)) : 0.0f;
        hurt_flash->colour = colour;
    }
}

// Shows the crosshair only on foot, with a weapon and an active camera. It follows the weapon's
// aim instead of staying in the middle, because the shot starts at the weapon and not at the
// camera.
void CombatHud::place_crosshair(bool on_foot) {
    if (!crosshair) return;
    SceneObject& cross = crosshair->object();
    const bool   live  = on_foot && weapon && view && view->object().active_in_hierarchy();
    if (cross.active_self() != live) cross.set_active(live);
    if (!live) return;
    // The point the next shot goes for: what it would meet, or a point ahead.
    const engine::Vec3 from = weapon->transform().position();
    const engine::Vec3 dir  = weapon->aim_direction();
    float              reach = kAimDistance;
    // Uses the weapon's own range and hit mask, so the crosshair rests on what a shot could meet.
    // A hit within 1.5 is ignored and the reach stays 25; a hit at 10 gives 10.
    if (auto hit = engine::physics(engine()).raycast(from, dir, weapon->range, weapon->hit_mask, engine::QueryTriggers::ignore);
        hit && hit->distance > 1.5f)
        reach = hit->distance;
    const engine::Vec2 screen = engine::ui().screen_size();
    // A screen height of 0 would divide by zero, so 16:9 stands in for it.
    const engine::Vec3 at     = view->world_to_viewport(from + dir * reach, screen.y > 0 ? screen.x / screen.y : 16.0f / 9);
    // A point behind the camera has no useful place on the screen; the crosshair then waits just
    // above the middle.
    const bool         ahead  = at.z > 0;
    const engine::Vec2 spot   = ahead ? engine::Vec2(std::clamp(at.x, 0.0f, 1.0f), std::clamp(at.y, 0.0f, 1.0f))
                                      : engine::Vec2(0.5f, 0.55f);
    crosshair->anchor_min = crosshair->anchor_max = spot;
    crosshair->anchored_position                  = {0, 0};
    const bool hit_now = engine::scaled_time() - weapon->last_damage_time() < kHitMarker;
    for (const auto& line : crosshair_lines)
        if (line) line->colour = hit_now ? engine::Vec4(1, 0.15f, 0.1f, 1) : engine::Vec4(1, 1, 1, 0.9f);
}

// Keeps one entry for each part, null where the part is gone, so that own_[i] always belongs to
// parts[i].
void HitFlash::on_start() {
    for (const auto& part : parts) own_.push_back(part ? part->material() : nullptr);
    if (health) last_health_ = health->health;
}

// A further hit during a flash moves its end later. Materials are swapped only when the flash
// starts or stops, and only in the first slot; afterwards a part gets back the material it had at
// on_start, so a change made in between is lost.
void HitFlash::on_update() {
    if (!health) return;
    const double now = engine::scaled_time();
    if (health->health < last_health_) until_ = now + seconds;
    last_health_ = health->health;
    const bool on = now < until_;
    if (on == flashing_) return;
    flashing_ = on;
    for (std::size_t i = 0; i < parts.size() && i < own_.size(); ++i)
        if (parts[i] && !parts[i]->materials.empty()) parts[i]->materials.front() = on ? flash : own_[i];
}

void add_hit_flash(SceneObject& body, kits::character::Health& health) {
    auto& flash  = body.add<HitFlash>();
    flash.health = engine::Ref<kits::character::Health>(health);
    flash.flash  = paint("hit_flash", {1, 1, 1, 1});
    // Walks the body and its children with a stack instead of recursion, collecting each renderer.
    // A child named "health bar" is skipped with everything under it, so the bar does not turn
    // white.
    std::vector<SceneObject*> stack{&body};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (auto* r = o->get<engine::Renderer>()) flash.parts.emplace_back(*r);
        for (const auto& child : o->children())
            if (child->name != "health bar") stack.push_back(child.get());
    }
}

void build_combat_hud(Assembly& a) {
    gameplay&    g   = *a.controller;
    SceneObject& hud = *a.hud;
    auto&        ui  = hud.add<CombatHud>();

    SceneObject& flash = object(a, "hurt flash", &hud);
    flash.add<engine::UiRect>().fill_parent();
    auto& red           = flash.add<engine::Image>();
    red.colour          = {0.8f, 0, 0, 0};
    red.raycast_target  = false;
    ui.hurt_flash       = engine::Ref<engine::Image>(red);

    SceneObject& bar = panel(a, "health bar", hud, {-470, 252}, {250, 30}, {0, 0, 0, 0.6f});
    bar.get<engine::Image>()->raycast_target = false;
    // 242 by 22 inside 250 by 30 leaves a dark border of 4 on each side. The filled type is what
    // lets show_health shorten it by the fill amount.
    engine::Image& fill = plain(bar, "fill", {0, 0}, {242, 22}, {0.2f, 0.85f, 0.3f, 1});
    fill.type           = engine::ImageType::filled;
    ui.health_bar       = Object(bar);
    ui.health_fill      = engine::Ref<engine::Image>(fill);
    ui.health_text      = engine::Ref<engine::Text>(label(bar, "text", "Health", {0, 0}, {240, 28}, 18));
    ui.health_text->raycast_target = false;
    if (g.Gangster) ui.health = engine::Ref<kits::character::Health>(g.Gangster->get<kits::character::Health>());

    SceneObject& cross = object(a, "crosshair", &hud);
    auto&        rect  = cross.add<engine::UiRect>();
    rect.set_size(36, 36);
    ui.crosshair = engine::Ref<engine::UiRect>(rect);
    // Each bar is 12 long and centred 12 from the middle, so it runs from 6 to 18: a gap around
    // the dot, and an outer end on the edge of the 36 by 36 rect.
    for (auto [name, at, size] : {std::tuple{"left", engine::Vec2(-12, 0), engine::Vec2(12, 3)},
                                  {"right", engine::Vec2(12, 0), engine::Vec2(12, 3)},
                                  {"top", engine::Vec2(0, 12), engine::Vec2(3, 12)},
                                  {"bottom", engine::Vec2(0, -12), engine::Vec2(3, 12)},
                                  {"dot", engine::Vec2(0, 0), engine::Vec2(4, 4)}})
        ui.crosshair_lines.emplace_back(plain(cross, name, at, size, {1, 1, 1, 0.9f}));

    // If the player has no child named "weapon", the reference stays empty; the crosshair then
    // never shows, and the check at the end reports the field.
    if (SceneObject* gun = g.Gangster ? g.Gangster->find_child("weapon") : nullptr)
        ui.weapon = engine::Ref<kits::character::Weapon>(gun->get<kits::character::Weapon>());
    if (g.jutps)
        if (SceneObject* camera = g.jutps->find_child("camera")) ui.view = engine::Ref<engine::Camera>(camera->get<engine::Camera>());

    // The on-screen trigger: held down fires, as on a phone.
    SceneObject& fire = panel(a, "fire_button", hud, {500, -170}, {150, 150}, {0.75f, 0.12f, 0.1f, 0.8f});
    label(fire, "label", "FIRE\n[" + engine::input().action_label("fire") + "]", {0, 0}, {150, 150}, 24).raycast_target = false;
    auto& trigger = fire.add<engine::EventTrigger>();
    // The listeners copy ui.weapon at this point, so the weapon must be looked up before the
    // button is wired.
    trigger.add_entry(engine::PointerEventKind::down, [w = ui.weapon] {
        if (w) w->hold_trigger(true);
    });
    trigger.add_entry(engine::PointerEventKind::up, [w = ui.weapon] {
        if (w) w->hold_trigger(false);
    });
    // Starts hidden; on_update shows it once fight_on holds.
    fire.set_active(false);
    ui.fire_button = Object(fire);
    a.require("CombatHud", "weapon", ui.weapon);
    a.require("CombatHud", "view", ui.view);
    a.require("CombatHud", "health", ui.health);
}

}  // namespace scenes::city_play
