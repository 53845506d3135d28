/*
 * Turns the rider's input into motion. on_update samples two axes into throttle and steer, and
 * on_physics_step turns those into a velocity and a yaw rate on the RigidBody. Both do nothing
 * until carry has set a rider, and stop again after drop.
 */
#include "kits/character/rideable.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "kits/character/control_input.h"
#include "kits/character/ground_motion.h"
#include "kits/character/ride_action.h"

namespace kits::character {

void Rideable::on_update() {
    if (!ridden() || !use_input) return;
    throttle = engine::clamp(input_axis("Vertical"), -1, 1);
    steer    = engine::clamp(input_axis("Horizontal"), -1, 1);
}

// Arcade riding: the speed along the heading follows the throttle, the heading turns with the
// steering in proportion to the speed, and sideways sliding is taken out.
void Rideable::on_physics_step() {
    if (!ridden()) return;
    auto* body = object().get<engine::RigidBody>();
    if (!body || body->is_kinematic) return;
    const float  dt      = float(engine::delta_time());
    const float  now     = speed();
    // Reverse tops out at 30% of max_speed (4.2 for 14), and speed may fall twice as fast as it
    // rises: with acceleration 6 and a 0.02 s step, by 0.24 against 0.12.
    const float  goal    = throttle >= 0 ? throttle * max_speed : throttle * max_speed * 0.3f;
    const float  next    = now + engine::clamp(goal - now, -acceleration * 2 * dt, acceleration * dt);
    // Turning fades below 4 units per second (half rate at 2, none at rest) and flips sign in
    // reverse.
    const float  turning = engine::clamp(steer, -1, 1) * turn_speed * engine::clamp(next / 4, -1, 1);
    body->set_angular_velocity({0, glm::radians(turning), 0});
    const engine::Vec3 heading = flat(transform().forward());
    const engine::Vec3 dir     = glm::length(heading) > 1e-4f ? glm::normalize(heading) : engine::kForward;
    body->set_velocity(dir * next + engine::Vec3(0, body->velocity().y, 0));
}

float Rideable::speed() const {
    auto* body = object().get<engine::RigidBody>();
    return body ? glm::dot(body->velocity(), transform().forward()) : 0;
}

void Rideable::carry(RideAction& action) { rider_ = action; }

void Rideable::drop() {
    rider_   = {};
    throttle = 0;
    steer    = 0;
}

}  // namespace kits::character
