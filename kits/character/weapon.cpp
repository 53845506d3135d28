#include "kits/character/weapon.h"

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "kits/character/control_input.h"
#include "kits/character/health.h"

namespace kits::character {

void Weapon::on_update() {
    if (use_input && input_key_held(fire_key)) fire();
}

bool Weapon::ready() const { return engine::Time::reached(engine::scaled_time() - last_shot_, fire_interval); }

// The carrier's own colliders: on the weapon's object, on its parents, or on anything below them
// that belongs to the same body.
bool Weapon::is_own(const engine::Collider& collider) const {
    const engine::SceneObject& hit = collider.object();
    for (const engine::SceneObject* o = &object(); o; o = o->parent())
        if (&hit == o) return true;
    if (const auto* body = collider.attached_body())
        for (const engine::SceneObject* o = &object(); o; o = o->parent())
            if (&body->object() == o) return true;
    return false;
}

bool Weapon::fire() {
    if (!ready()) return false;
    last_shot_   = engine::scaled_time();
    last_victim_ = nullptr;
    last_hit_.reset();
    ++shots_;
    const auto hits = engine::physics(engine()).raycast_all(transform().position(), transform().forward(), range,
                                                            hit_mask, engine::QueryTriggers::ignore);
    for (const auto& hit : hits) {
        if (!hit.collider || is_own(*hit.collider)) continue;
        last_hit_ = hit;
        if (Health* victim = hit.collider->object().get_in_parents<Health>()) {
            last_victim_ = victim;
            victim->take_damage(damage);
        }
        break;
    }
    return true;
}

}  // namespace kits::character
