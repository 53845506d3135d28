/*
 * These helpers turn a wanted heading into motion on the horizontal plane. Moving and halting
 * share one test: a live, non-kinematic body is driven by velocity, and its vertical part is
 * passed through so falls and jumps survive.
 */
#include "kits/character/ground_motion.h"

#include <cmath>

#include "engine/physics/rigid_body.h"

namespace kits::character {

engine::Vec3 flat(const engine::Vec3& v) { return {v.x, 0, v.z}; }

float flat_distance(const engine::Vec3& a, const engine::Vec3& b) { return glm::length(flat(a - b)); }

void move_on_ground(engine::SceneObject& object, engine::RigidBody* body, const engine::Vec3& direction, float speed,
                    double dt) {
    const engine::Vec3 step = flat(direction) * speed;
    if (body && body->is_live() && !body->is_kinematic) {
        body->set_velocity({step.x, body->velocity().y, step.z});
    } else {
        // A kinematic body follows its object's placement at the next step.
        object.transform.translate(step * float(dt));
    }
}

void halt_on_ground(engine::RigidBody* body) {
    if (body && body->is_live() && !body->is_kinematic) body->set_velocity({0, body->velocity().y, 0});
}

void turn_towards(engine::SceneObject& object, const engine::Vec3& direction, float degrees_per_second, double dt) {
    const engine::Vec3 aim = flat(direction);
    // Without a horizontal part there is no heading to normalise, so the rotation stays.
    if (glm::length(aim) < 1e-5f) return;
    const engine::Quat goal    = engine::look_rotation(glm::normalize(aim));
    const engine::Quat now     = object.transform.rotation();
    const float        angle   = engine::angle_between(now, goal);
    const float        allowed = degrees_per_second * float(dt);
    // At 360 degrees per second and dt 0.02, 7.2 degrees are allowed; with 90 to go, slerp gets
    // 0.08. An angle of 0 takes the goal branch, which avoids dividing by it.
    object.transform.set_rotation(angle <= allowed ? goal : engine::slerp(now, goal, allowed / angle));
}

}  // namespace kits::character
