/*
 * Fires a hitscan gun on a cooldown. on_update gathers the fire inputs and calls fire on every
 * frame one is held, leaving it to ready to space the shots. fire casts a ray along aim_direction,
 * which may bend it towards a living target, and is_own keeps both the aiming and the ray off the
 * carrier.
 */
#include "kits/character/weapon.h"

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "kits/character/control_input.h"
#include "kits/character/health.h"

namespace kits::character {

void Weapon::on_update() {
    if (!use_input) return;
    pointer_.update();
    if (trigger_ || pointer_.primary_held_off_ui() || input_action_held("fire") || input_key_held(fire_key)) fire();
}

engine::Vec3 Weapon::aim_direction() const {
    const engine::Vec3 origin  = transform().position();
    const engine::Vec3 forward = transform().forward();
    if (aim_mask == engine::LayerMask::none() || aim_assist <= 0) return forward;
    engine::Vec3 best       = forward;
    // Starting at the aim_assist limit means a wider target never qualifies, and each accepted one
    // narrows the limit, so the smallest angle wins.
    float        best_angle = aim_assist;
    for (engine::Collider* c : engine::physics(engine()).overlap_sphere(origin, range, aim_mask, engine::QueryTriggers::ignore)) {
        if (!c || is_own(*c)) continue;
        Health* health = c->object().get_in_parents<Health>();
        if (!health || health->dead) continue;
        const engine::Vec3 middle = health->transform().position() + engine::Vec3(0, aim_height, 0);
        const engine::Vec3 to     = middle - origin;
        // Angles are compared with height removed, so a target above or below still counts as
        // faced; the returned direction keeps the height. Lengths near zero are skipped because
        // they have no heading.
        const engine::Vec3 flat_to(to.x, 0, to.z), flat_fwd(forward.x, 0, forward.z);
        if (glm::length(flat_to) < 1e-3f || glm::length(flat_fwd) < 1e-3f) continue;
        const float angle = engine::angle_between(flat_fwd, flat_to);
        if (angle <= best_angle) {
            best_angle = angle;
            best       = glm::normalize(to);
        }
    }
    return best;
}

bool Weapon::ready() const { return engine::Time::reached(engine::scaled_time() - last_shot_, fire_interval); }

// The carrier's own colliders: on the weapon's object, on its parents, or on anything below them
// that belongs to the same body.
bool Weapon::is_own(const engine::Collider& collider) const {
    const engine::SceneObject& hit = collider.object();
    for (const engine::SceneObject* o = &object(); o; o = o->parent())
        if (&hit == o) return true;
    // A collider may sit on a child of the carrier, outside the weapon's parent chain, so its body
    // is compared with that chain too.
    if (const auto* body = collider.attached_body())
        for (const engine::SceneObject* o = &object(); o; o = o->parent())
            if (&body->object() == o) return true;
    return false;
}

bool Weapon::fire() {
    // A refused call returns before the results are cleared, so last_hit and last_victim still
    // describe the previous shot. A shot that hits nothing still uses up the interval.
    if (!ready()) return false;
    last_shot_   = engine::scaled_time();
    last_victim_ = nullptr;
    last_hit_.reset();
    ++shots_;
    const auto hits = engine::physics(engine()).raycast_all(transform().position(), aim_direction(), range, hit_mask,
                                                            engine::QueryTriggers::ignore);
    // Only the first collider that is not the carrier's counts, with or without a Health, which is
    // how walls stop shots. This relies on the hits coming nearest first.
    for (const auto& hit : hits) {
        if (!hit.collider || is_own(*hit.collider)) continue;
        last_hit_ = hit;
        if (Health* victim = hit.collider->object().get_in_parents<Health>()) {
            last_victim_ = victim;
            last_damage_ = engine::scaled_time();
            ++hits_;
            victim->take_damage(damage);
        }
        break;
    }
    return true;
}

}  // namespace kits::character
