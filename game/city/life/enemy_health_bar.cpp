#include "game/city/life/enemy_health_bar.h"

#include "engine/core/scene_object.h"

void EnemyHealthBar::on_start() {
    if (!health) health = object().get_in_parents<kits::character::Health>();
    UpdateHealthBar();
}

void EnemyHealthBar::on_late_update() {
    if (!health) return;
    transform().set_position(health->object().transform.position() + offset);
    UpdateHealthBar();
}

void EnemyHealthBar::UpdateHealthBar() {
    if (!healthFill || !health) return;
    // A character without a positive maximum shows an empty bar rather than a division by zero.
    const float share = health->max_health > 0 ? health->health / health->max_health : 0.0f;
    healthFill->set_fill_amount(share);
}
