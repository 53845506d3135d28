#pragma once
// Hit points of a character (the on-foot body, an enemy, a pedestrian). Health never falls below
// 0; the death event fires once, when health first reaches 0, and not again until revive().
// Health set directly by game code (it may add to `health`) is checked each frame, so a value
// written to 0 or below also counts as a death.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace kits::character {

class Health : public engine::Component {
public:
    float health     = 100;   // current hit points
    float max_health = 100;   // the full value (revive, heal_clamped, fraction)
    bool  dead       = false; // set when health reaches 0; cleared by revive()

    engine::Event<>      on_death;    // once per death
    engine::Event<float> on_damaged;  // the damage taken (after clamping at 0)

    void on_update() override;

    // Takes `amount` hit points (negative, NaN or infinite amounts are refused with a warning).
    // Nothing happens once dead.
    void take_damage(float amount);
    // Adds `amount` with no upper bound (the game's health refill goes past the maximum).
    void heal(float amount);
    // Adds `amount` up to max_health (never lowers a value already above it).
    void heal_clamped(float amount);
    // Back to max_health and alive; the death event can fire again.
    void revive();
    // health / max_health, 0..1 (0 when max_health is not positive).
    float fraction() const;

private:
    static bool usable_amount(float amount, const char* what);
    void        die();
};

}  // namespace kits::character
