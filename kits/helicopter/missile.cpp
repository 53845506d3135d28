/*
 * Moves a missile in a straight line and ends it in one blast. Each on_update either stops at a
 * collider in its way or advances by a full step, and burst then runs on impact or old age. burst_
 * is set first and blocks further updates.
 */
#include "kits/helicopter/missile.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "kits/character/health.h"

namespace kits::helicopter {

bool Missile::is_launcher(const engine::SceneObject& other) const {
    return launcher && (&other == launcher.get() || other.is_descendant_of(*launcher));
}

// Each frame the missile looks along the stretch it is about to fly; the first solid collider
// there (not the launcher's) is where it bursts.
void Missile::on_update() {
    if (burst_) return;
    const float dt   = float(engine::delta_time());
    // The ray is exactly as long as the move, so a fast missile can't skip a thin wall: at speed
    // 60 and 1/60 s both are 1 unit.
    const float step = speed * dt;
    age_ += dt;
    const engine::Vec3 from = transform().position();
    const engine::Vec3 dir  = transform().forward();
    for (const auto& hit : engine::physics(engine()).raycast_all(from, dir, step, hit_mask, engine::QueryTriggers::ignore)) {
        if (!hit.collider || is_launcher(hit.collider->object())) continue;
        // Moving to the point of impact first matters because burst centres its blast on the
        // transform.
        transform().set_position(hit.point);
        burst();
        return;
    }
    transform().set_position(from + dir * step);
    if (age_ >= life) burst();
}

void Missile::burst() {
    burst_ = true;
    // Victims are gathered before any damage is dealt, so one with several colliders is hurt once.
    // Damage is the same at any distance within radius, and nothing checks for walls in between.
    std::vector<character::Health*> hit;
    for (engine::Collider* c : engine::physics(engine()).overlap_sphere(transform().position(), radius)) {
        auto* health = c->object().get_in_parents<character::Health>();
        if (!health || health->dead || is_launcher(health->object())) continue;
        if (std::find(hit.begin(), hit.end(), health) != hit.end()) continue;
        hit.push_back(health);
    }
    for (auto* health : hit) health->take_damage(damage);
    victims_ = int(hit.size());
    engine().destroy(object());
}

}  // namespace kits::helicopter
