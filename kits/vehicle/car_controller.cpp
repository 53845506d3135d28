#include "kits/vehicle/car_controller.h"

#include <cmath>

#include "engine/core/app_statics.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"

namespace kits::vehicle {

namespace {

std::function<void(CarController&)> damage_slot;
engine::Ref<CarController>          latest_car;
engine::AppStatic                   reset_statics{[] {
    damage_slot = nullptr;
    latest_car  = {};
}};

engine::Vec3 flat(const engine::Vec3& v) { return {v.x, 0, v.z}; }

}  // namespace

bool accepts_damage(bool enabled, int contacts, float relative_speed, int other_layer, engine::LayerMask filter) {
    return enabled && contacts >= 1 && relative_speed >= kDamageSpeed && filter.contains(other_layer);
}

std::function<void(CarController&)>& CarController::damage_hook() { return damage_slot; }

CarController* CarController::player_car() { return latest_car.get(); }

void CarController::on_create() { remember_parts(); }

// The undented placement of each part, taken the first time the part is seen (parts listed after
// creation are taken before their first dent).
void CarController::remember_parts() {
    for (auto& part : deformable_parts) {
        if (!part) continue;
        bool known = false;
        for (auto& rest : rest_) known = known || rest.part == part.get();
        if (!known) rest_.push_back({part, part->transform.local_position()});
    }
}

void CarController::on_enable() { latest_car = this; }

void CarController::on_disable() {
    if (latest_car == this) latest_car = {};
}

void CarController::on_physics_step() { drive(engine::delta_time()); }

engine::RigidBody* CarController::own_body() const { return body_.on(object()); }

float CarController::speed() const {
    auto* body = own_body();
    return body ? glm::length(body->velocity()) : 0;
}

float CarController::forward_speed() const {
    auto* body = own_body();
    return body ? glm::dot(body->velocity(), transform().forward()) : 0;
}

// The speed along the heading that the pedals ask for after this step.
float CarController::target_forward_speed(float v, double dt) const {
    const float step = float(dt);
    const float t    = engine::clamp(engine_running ? throttle : 0, -1, 1);
    const float b    = engine_running ? engine::clamp(brake, 0, 1) : 1;
    auto        slow = [&](float amount) { return v > 0 ? std::max(v - amount, 0.0f) : std::min(v + amount, 0.0f); };
    if (b > 0) v = slow(brake_deceleration * b * step);
    if (t > 0 && v >= -0.5f) {
        v = std::min(v + acceleration * t * step, std::max(max_speed, v));
    } else if (t < 0 && v > 0.5f) {
        v = slow(brake_deceleration * -t * step);     // pedal back while rolling forwards: brake
    } else if (t < 0) {
        v = std::max(v + acceleration * t * step, std::min(-max_reverse_speed, v));
    } else if (t > 0) {
        v = slow(brake_deceleration * t * step);      // pedal forwards while rolling backwards: brake
    } else {
        v = slow(rolling_deceleration * step);
    }
    return v;
}

// Arcade driving: the wheels set the speed along the heading, the sideways slide fades at `grip`,
// and the heading turns like a car of `wheel_base` whose front wheels stand at the steering angle.
void CarController::drive(double dt) {
    auto* body = own_body();
    if (!body || !body->is_live() || body->is_kinematic || dt <= 0) return;
    const engine::Vec3 heading_raw = flat(transform().forward());
    if (glm::length(heading_raw) < 1e-4f) return;  // standing on its nose: nothing to steer
    const engine::Vec3 heading  = glm::normalize(heading_raw);
    const engine::Vec3 velocity = body->velocity();
    const float        along    = glm::dot(velocity, heading);
    const engine::Vec3 sideways = flat(velocity) - heading * along;
    const float        next     = target_forward_speed(along, dt);
    const float        keep     = std::exp(-grip * float(dt));
    body->set_velocity(heading * next + sideways * keep + engine::Vec3(0, velocity.y, 0));

    // Full lock at a crawl, less and less as the speed grows, so a fast car does not spin round.
    const float ease        = steer_ease_speed > 0 ? 1 / (1 + std::abs(next) / steer_ease_speed) : 1;
    const float steer_angle = glm::radians(engine::clamp(steer, -1, 1) * max_steer_angle * ease);
    const float yaw_rate    = wheel_base > 0 ? next / wheel_base * std::tan(steer_angle) : 0;
    const engine::Vec3 spin = body->angular_velocity();
    body->set_angular_velocity({spin.x, yaw_rate, spin.z});
}

float impact_speed(const engine::Contact& contact) {
    const float n = glm::length(contact.normal);
    if (n < 1e-4f) return contact.relative_speed();
    return std::abs(glm::dot(contact.relative_velocity, contact.normal / n));
}

void CarController::on_collision_enter(const engine::Contact& contact) {
    const int layer = contact.other_body ? contact.other_body->object().layer : contact.other_object.layer;
    if (!accepts_damage(damage_enabled, contact.contact_count, impact_speed(contact), layer, damage_filter)) return;
    apply_damage(contact);
    if (!damage_slot) return;
    auto hook = damage_slot;  // the hook may replace itself
    engine().guarded("CarController damage hook", [&] { hook(*this); });
}

void CarController::apply_damage(const engine::Contact& contact) {
    ++damage_events_;
    const float amount = impact_speed(contact) * damage_per_speed;
    damage             = std::min(damage + amount, max_damage);
    const float depth  = std::min(max_dent, amount * 0.01f);
    dent_parts(contact.point, contact.normal * depth);
}

// Pushes each part near the contact along the contact normal (into the car), never further than
// max_dent from where it was built.
void CarController::dent_parts(const engine::Vec3& point, const engine::Vec3& push) {
    remember_parts();
    for (auto& rest : rest_) {
        if (!rest.part) continue;
        engine::Transform& t = rest.part->transform;
        if (engine::distance(t.position(), point) > dent_radius) continue;
        const engine::Vec3 parent_push = rest.part->parent()
                                             ? glm::inverse(rest.part->parent()->transform.rotation()) * push
                                             : push;
        engine::Vec3 offset = t.local_position() + parent_push - rest.local_position;
        if (glm::length(offset) > max_dent) offset = glm::normalize(offset) * max_dent;
        t.set_local_position(rest.local_position + offset);
    }
}

void CarController::repair() {
    damage = 0;
    for (auto& rest : rest_)
        if (rest.part) rest.part->transform.set_local_position(rest.local_position);
}

}  // namespace kits::vehicle
