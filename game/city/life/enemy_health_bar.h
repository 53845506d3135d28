#pragma once
// A world-space health bar above a character of the character kit: each late step it moves to
// the character's position plus `offset` and fills by the character's share of its maximum health.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "kits/character/health.h"

class EnemyHealthBar : public engine::Component {
public:
    engine::Ref<kits::character::Health> health;      // whose health is shown; found at start if unset
    engine::Ref<engine::Image>           healthFill;  // the bar; its fill amount shows the health
    engine::Vec3                         offset{0, 0, 0};  // the bar's place relative to the character

    void on_start() override;
    void on_late_update() override;

    void UpdateHealthBar();
};
