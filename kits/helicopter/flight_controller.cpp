/*
 * Flies a helicopter from four control values and fires its weapons. on_update turns keys and
 * on-screen controls into pitch, yaw, lift and roll and triggers the weapons, while
 * on_physics_step applies the values through fly and then drains fuel. flying, which needs both on
 * and fuel, gates the flight, the guns and the missiles. heading_ carries the yaw from step to
 * step and is read afresh from the transform whenever heading_known_ is false.
 */
#include "kits/helicopter/flight_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "kits/character/control_input.h"
#include "kits/character/health.h"
#include "kits/helicopter/missile.h"

namespace kits::helicopter {

namespace {

// Both keys held cancel out to 0, which keys_or_control then treats as no key, so the on-screen
// control takes over.
float key_pair(const char* plus, const char* minus) {
    return (character::input_key_held(plus) ? 1.0f : 0.0f) - (character::input_key_held(minus) ? 1.0f : 0.0f);
}

// What the keys ask for, or else what an on-screen control holds (nothing when it is not a number).
float keys_or_control(float keys, float control) {
    if (keys != 0) return engine::clamp(keys, -1, 1);
    return std::isfinite(control) ? engine::clamp(control, -1, 1) : 0;
}

}  // namespace

void FlightController::set_on(bool value) {
    on             = value;
    // The body may have been turned while the controller was off, so the next fly must take its
    // heading from the transform again instead of snapping back to the old one.
    heading_known_ = false;
}

void FlightController::refuel(float amount) {
    // Written as a negated test so that a NaN amount is refused along with zero and negative ones.
    if (!(amount > 0)) return;
    fuel = std::min(fuel + amount, max_fuel);
}

void FlightController::rearm(int count) {
    if (count <= 0) return;
    // Never beyond the maximum, never fewer than carried (a load above the maximum stays).
    const long long topped = std::min<long long>(static_cast<long long>(missiles) + count, max_missiles);
    // With a maximum of 8, carrying 6 and adding 5 gives 8, while carrying 10 and adding 2 stays
    // at 10. The sum is made in long long so that a huge count can't overflow int.
    missiles               = static_cast<int>(std::max<long long>(missiles, topped));
}

void FlightController::on_update() {
    if (!on || !use_input) return;
    read_input();
    // The guns fire for as long as the key is held, paced by gun_interval; a missile needs a new
    // key press, as fire_missile has no interval of its own.
    if (character::input_key_held("left ctrl")) fire_guns();
    if (character::input_key_pressed("m")) fire_missile();
}

void FlightController::read_input() {
    pitch = keys_or_control(character::input_axis("Vertical"), flight_stick.y);
    yaw   = keys_or_control(character::input_axis("Horizontal"), flight_stick.x);
    lift  = keys_or_control(key_pair("space", "left shift"), lift_lever);
    // Roll has no on-screen counterpart, so it comes from the keys alone.
    roll  = key_pair("e", "q");
}

void FlightController::on_physics_step() {
    if (!flying()) return;
    const double dt = engine::delta_time();
    // Flying comes before burning, so the step that uses up the last fuel is still flown; the next
    // one finds flying() false.
    fly(dt);
    burn_fuel(dt);
}

void FlightController::on_disable() { heading_known_ = false; }

void FlightController::burn_fuel(double dt) { fuel = std::max(0.0f, fuel - fuel_per_second * float(dt)); }

// Arcade flight: the velocity eases towards what the controls ask for (relative to the heading),
// gravity is held off, and the body leans with pitch and roll while its heading follows yaw.
void FlightController::fly(double dt) {
    // The heading is kept as a separate angle because the transform also holds the lean. It is 0
    // facing +z and 90 facing +x, and yaw adds to it from there.
    if (!heading_known_) {
        const engine::Vec3 f = transform().forward();
        heading_             = glm::degrees(std::atan2(f.x, f.z));
        heading_known_       = true;
    }
    heading_ += engine::clamp(yaw, -1, 1) * yaw_speed * float(dt);
    const engine::Quat turn    = engine::euler(0, heading_, 0);
    const engine::Vec3 wanted  = turn * engine::Vec3(engine::clamp(roll, -1, 1) * side_speed,
                                                     engine::clamp(lift, -1, 1) * climb_speed,
                                                     engine::clamp(pitch, -1, 1) * forward_speed);
    const engine::Quat leaning = engine::euler(engine::clamp(pitch, -1, 1) * tilt_angle, heading_,
                                               -engine::clamp(roll, -1, 1) * tilt_angle);
    // Exponential easing makes the result independent of the step length. With response 2.5, a
    // 0.02 s step closes about 5% of the gap to the wanted velocity, and 0.4 s closes about 63%.
    const float        ease    = 1 - std::exp(-response * float(dt));
    auto*              body    = object().get<engine::RigidBody>();
    if (body && body->is_live() && !body->is_kinematic) {
        body->set_velocity(body->velocity() + (wanted - body->velocity()) * ease);
        body->set_angular_velocity({0, 0, 0});
        // Applied as an acceleration, the opposite of gravity cancels it whatever the body's mass.
        // Without this the helicopter would sag below the speed asked for.
        if (body->use_gravity) body->add_force(-engine::physics(engine()).gravity(), engine::ForceMode::acceleration);
    } else {
        // With no live dynamic body to carry a velocity, the object is moved directly, at the full
        // wanted speed and without easing.
        transform().translate(wanted * float(dt));
    }
    transform().set_rotation(leaning);
}

engine::SceneObject& FlightController::muzzle_object() const { return muzzle ? *muzzle : object(); }

// Everything under the same topmost parent counts as the helicopter's own, so a target placed
// under that root can't be hit by the guns or appear in contacts.
bool FlightController::is_own(const engine::SceneObject& other) const {
    const engine::SceneObject* root = &object();
    while (root->parent()) root = root->parent();
    return &other == root || other.is_descendant_of(*root);
}

bool FlightController::fire_guns() {
    const double now = engine::scaled_time();
    if (!flying() || !engine::Time::reached(now - last_gun_shot_, gun_interval)) return false;
    // The time is stored only for accepted shots, so calls made too early don't push the next shot
    // back.
    last_gun_shot_                = now;
    ++gun_shots_;
    const engine::Transform& from = muzzle_object().transform;
    const auto hits = engine::physics(engine()).raycast_all(from.position(), from.forward(), gun_range, hit_mask,
                                                            engine::QueryTriggers::ignore);
    for (const auto& hit : hits) {
        if (!hit.collider || is_own(hit.collider->object())) continue;
        if (auto* victim = hit.collider->object().get_in_parents<character::Health>()) victim->take_damage(gun_damage);
        break;
    }
    return true;
}

bool FlightController::fire_missile() {
    if (!flying() || missiles <= 0) return false;
    --missiles;
    const engine::Transform& from = muzzle_object().transform;
    engine::SceneObject* root = &object();
    while (root->parent()) root = root->parent();
    // The launcher is the topmost parent, not this object, so the missile ignores the whole
    // helicopter, including parts beside the controller.
    engine::Ref<engine::SceneObject> launcher(root);
    // The settings are copied into locals so that the lambda captures plain values; naming the
    // members inside it would capture this controller instead.
    const float speed = missile_speed, damage = missile_damage, radius = missile_radius, life = missile_life;
    const engine::LayerMask mask = hit_mask;
    engine().instantiate(
        [=](engine::SceneObject& o) {
            o.name     = "Missile";
            auto& m    = o.add<Missile>();
            m.speed    = speed;
            m.damage   = damage;
            m.radius   = radius;
            m.life     = life;
            m.hit_mask = mask;
            m.launcher = launcher;
        },
        from.position() + from.forward() * 1.0f, from.rotation());
    return true;
}

std::vector<engine::Ref<engine::SceneObject>> FlightController::contacts() const {
    const engine::Vec3 here = transform().position();
    std::vector<std::pair<float, engine::SceneObject*>> found;
    for (engine::Collider* c : engine::physics(engine()).overlap_sphere(here, radar_range)) {
        auto* health = c->object().get_in_parents<character::Health>();
        if (!health || health->dead || is_own(health->object())) continue;
        engine::SceneObject* o = &health->object();
        // A target with several colliders turns up once for each, so it is listed by its Health's
        // object and repeats are dropped.
        if (std::any_of(found.begin(), found.end(), [o](const auto& f) { return f.second == o; })) continue;
        // Distance is taken to the object's origin, while the query matched a collider, so an
        // entry can lie slightly beyond radar_range.
        found.emplace_back(engine::distance(o->transform.position(), here), o);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<engine::Ref<engine::SceneObject>> out;
    for (auto& [d, o] : found) out.emplace_back(o);
    return out;
}

}  // namespace kits::helicopter
