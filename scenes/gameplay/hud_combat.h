#pragma once
// The fight on the screen: the player's health bar, a red flash when the player is hurt, the
// crosshair where the weapon's next shot goes (red for a moment after a hit), the on-screen fire
// button shown only where a fight is on (on foot, the running mission's enemies out), and a
// white flash on an enemy that is hit.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "kits/character/health.h"
#include "kits/character/weapon.h"
#include "scenes/gameplay/gameplay_assembly.h"

namespace scenes::city_play {

class CombatHud : public engine::Component {
public:
    engine::Ref<kits::character::Weapon> weapon;
    engine::Ref<kits::character::Health> health;       // the player's
    engine::Ref<engine::Camera>          view;         // the on-foot camera
    engine::Ref<engine::SceneObject>     health_bar;
    engine::Ref<engine::Image>           health_fill;
    engine::Ref<engine::Text>            health_text;
    engine::Ref<engine::Image>           hurt_flash;   // full screen
    engine::Ref<engine::UiRect>          crosshair;
    std::vector<engine::Ref<engine::Image>> crosshair_lines;
    engine::Ref<engine::SceneObject>     fire_button;

    void on_update() override;

    // Where a fight can be fought now: on foot while the running mission's enemies are out.
    static bool fight_on(const gameplay& g);

private:
    void show_health(const gameplay& g);
    void place_crosshair(bool on_foot);

    float  last_health_ = -1;
    double hurt_at_     = -1e9;
};

// A white flash on the drawn parts of a body whose Health drops.
class HitFlash : public engine::Component {
public:
    engine::Ref<kits::character::Health>       health;
    std::vector<engine::Ref<engine::Renderer>> parts;
    std::shared_ptr<engine::Material>          flash;
    float                                      seconds = 0.12f;

    void on_start() override;
    void on_update() override;
    bool flashing() const { return flashing_; }

private:
    std::vector<std::shared_ptr<engine::Material>> own_;
    float  last_health_ = -1;
    double until_       = -1e9;
    bool   flashing_    = false;
};

// Call after the HUD, the body and the missions are built.
void build_combat_hud(Assembly& a);
// Adds a HitFlash over every drawn part under `body`.
void add_hit_flash(SceneObject& body, kits::character::Health& health);

}  // namespace scenes::city_play
