/*
 * Damage, healing and direct writes to the public fields meet here, and die() is the one place
 * that marks a death and announces it.
 */
#include "kits/character/health.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace kits::character {

void Health::on_update() {
    if (!dead && health <= 0) die();
}

bool Health::usable_amount(float amount, const char* what) {
    if (std::isfinite(amount) && amount >= 0) return true;
    engine::log_warning(std::string("Health: ") + what + " of " + std::to_string(amount) +
                        " ignored; amounts must be finite and not negative");
    return false;
}

void Health::take_damage(float amount) {
    if (dead || !usable_amount(amount, "damage")) return;
    // The event reports what was really lost: 50 damage at 30 health gives 30.
    const float taken = std::min(amount, std::max(health, 0.0f));
    health            = std::max(health - amount, 0.0f);
    on_damaged.invoke(taken);
    // Tested after on_damaged, so a listener that heals above 0 prevents the death.
    if (health <= 0) die();
}

void Health::heal(float amount) {
    if (dead || !usable_amount(amount, "healing")) return;
    health += amount;
}

void Health::heal_clamped(float amount) {
    if (dead || !usable_amount(amount, "healing")) return;
    if (health < max_health) health = std::min(health + amount, max_health);
}

void Health::revive() {
    health = max_health;
    dead   = false;
}

float Health::fraction() const {
    // Written as a negation so that a NaN maximum also gives 0.
    if (!(max_health > 0)) return 0;
    return std::clamp(health / max_health, 0.0f, 1.0f);
}

void Health::die() {
    // Both fields are set before the event, so a listener may call revive() without being
    // overwritten.
    health = 0;
    dead   = true;
    on_death.invoke();
}

}  // namespace kits::character
