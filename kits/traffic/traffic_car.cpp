/*
 * Drives a car along its lane in fixed physics steps. Each step makes sure there is a valid target
 * point, probes the road ahead, turns the result into a wanted speed, moves the actual speed
 * towards it and then steers and moves. The order matters: wanted_speed() reads the distance and
 * the blocked flag that probe_ahead() has just set, and steer_and_move() uses the speed that
 * follows from them. Steering works on the horizontal plane, so a step leaves the car's height as
 * it was.
 */
#include "kits/traffic/traffic_car.h"

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace kits::traffic {

namespace {

constexpr float kCreepSpeed = 1;

engine::Vec3 flat(const engine::Vec3& v) { return {v.x, 0, v.z}; }

}  // namespace

std::string tag_for_car_number(int number) {
    // Adding kCarNumbers before the second % brings negative numbers into range: -1 becomes 17 and
    // 18 becomes 0.
    const int n = ((number % kCarNumbers) + kCarNumbers) % kCarNumbers;
    return n == 0 ? std::string("TrafficCar") : "TrafficCar" + std::to_string(n);
}

int car_number_of_tag(std::string_view tag) {
    for (int n = 0; n < kCarNumbers; ++n)
        if (tag == tag_for_car_number(n)) return n;
    return -1;
}

int traffic_layer() { return engine::physics().layers().define_layer(kTrafficLayer); }

// The car and every collider below it go on the traffic layer, where the takeover looks for them.
void TrafficCar::on_create() {
    const int layer = traffic_layer();
    if (layer < 0) return;
    object().layer = layer;
    std::vector<engine::Collider*> colliders;
    object().get_all_in_children<engine::Collider>(colliders, true);
    for (engine::Collider* c : colliders) c->object().layer = layer;
    if (car_number_of_tag(object().tag) < 0)
        engine::log_warning("TrafficCar '" + object().name + "' has no traffic tag (\"TrafficCar\" … \"TrafficCar17\")");
}

void TrafficCar::on_start() {
    // A target that is already set, as the traffic system does for its cars, is kept.
    if (lane && target_point < 0) target_point = lane->point_ahead(transform().position());
}

void TrafficCar::on_physics_step() {
    if (!lane || lane->point_count() == 0) return;
    // Catches a lane assigned after the start and a lane that has lost points since the target was
    // chosen.
    if (target_point < 0 || target_point >= lane->point_count())
        target_point = lane->point_ahead(transform().position());
    probe_ahead();
    const double dt  = engine::delta_time();
    const float  aim = wanted_speed();
    // The speed changes by a limited amount and never passes the aim. At 0.02 seconds a step, the
    // defaults allow a gain of 0.08 or a loss of 0.24 units per second, so a blocked car brakes
    // over several steps.
    speed_ = aim > speed_ ? std::min(aim, speed_ + acceleration * float(dt)) : std::max(aim, speed_ - deceleration * float(dt));
    steer_and_move(dt);
}

// The nearest solid thing ahead that is not this car.
void TrafficCar::probe_ahead() {
    const engine::Vec3 origin = transform().position() + engine::kUp * probe_height;
    const engine::Vec3 ahead  = flat(transform().forward());
    // Reset before the early return, so that an obstacle from the last step cannot linger when
    // there is no usable forward direction.
    obstacle_distance_        = -1;
    blocked_                  = false;
    if (glm::length(ahead) < 1e-4f) return;
    if (!world_) world_ = &engine::physics(engine());
    if (const auto hit = world_->raycast(object(), origin, glm::normalize(ahead), look_ahead, obstacle_mask,
                                         engine::QueryTriggers::ignore))
        obstacle_distance_ = hit->distance;
    blocked_ = obstacle_distance_ >= 0 && obstacle_distance_ <= stop_distance;
}

// Full cruise with a clear road, slowing in proportion between look_ahead and stop_distance (but
// creeping on at a walking pace, so that it does reach the stop), standing still nearer than that.
float TrafficCar::wanted_speed() const {
    const float cruise = std::min(cruise_speed, lane->speed_limit);
    if (obstacle_distance_ < 0) return cruise;
    if (blocked_) return 0;
    const float room = look_ahead - stop_distance;
    // With the defaults and an obstacle 6.5 units ahead, 9 * (6.5 - 4) / 5 gives 4.5.
    const float slowed = room > 0 ? cruise * (obstacle_distance_ - stop_distance) / room : cruise;
    // The inner min keeps the creep from exceeding a cruise speed below 1.
    return std::max(slowed, std::min(cruise, kCreepSpeed));
}

void TrafficCar::steer_and_move(double dt) {
    engine::Vec3 to_point = flat(lane->point(target_point) - transform().position());
    // A loop, since the next point may lie within the radius too. Afterwards to_point is longer
    // than arrive_radius, which gives the normalize below a direction to work with.
    while (glm::length(to_point) <= arrive_radius) {
        const int next = lane->next(target_point);
        if (next == target_point) return;  // a lane of one point: nowhere to go
        target_point = next;
        to_point     = flat(lane->point(target_point) - transform().position());
    }
    const engine::Quat goal    = engine::look_rotation(glm::normalize(to_point));
    const engine::Quat now     = transform().rotation();
    const float        angle   = engine::angle_between(now, goal);
    const float        allowed = turn_speed * float(dt);
    // At 120 degrees per second and 0.02 seconds, 2.4 degrees are allowed, so a turn of 24 degrees
    // covers a tenth of the way. An angle of 0 takes the first branch and is never divided by.
    const engine::Quat turned  = angle <= allowed ? goal : engine::slerp(now, goal, allowed / angle);
    const engine::Vec3 heading = flat(turned * engine::kForward);
    // Capped at the distance left, so that a fast car does not shoot past its point.
    const float        step    = std::min(speed_ * float(dt), glm::length(to_point));
    const engine::Vec3 next    = transform().position() +
                              (glm::length(heading) > 1e-4f ? glm::normalize(heading) : engine::Vec3(0)) * step;
    // A live kinematic body is moved through the physics; without one the transform is set
    // directly.
    if (auto* body = body_.on(object()); body && body->is_live() && body->is_kinematic) {
        body->move_position(next);
        body->move_rotation(turned);
    } else {
        transform().set_position_and_rotation(next, turned);
    }
}

}  // namespace kits::traffic
