/*
 * Each frame this picks one behaviour from the enemy's own health and its horizontal distance to
 * the target, then moves the body through the shared ground motion helpers. state_ still holds the
 * previous frame's choice when a behaviour starts, so halts and the strike timer can react to a
 * change; it must be written after those checks.
 */
#include "kits/character/enemy_brain.h"

#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "kits/character/ground_motion.h"
#include "kits/character/health.h"

namespace kits::character {

engine::RigidBody* EnemyBrain::own_body() { return body_.on(object()); }

void EnemyBrain::on_update() {
    if (Health* own = own_health(); own && own->dead) {
        // Halts only on the first dead frame; later frames leave the body to physics.
        if (state_ != State::dead) halt_on_ground(own_body());
        state_ = State::dead;
        return;
    }
    if (!target || !target->active_in_hierarchy()) {
        go_idle();
        return;
    }
    // Height is dropped, so a target straight overhead counts as distance 0 and is attacked.
    const engine::Vec3 to_target = flat(target->transform.position() - transform().position());
    const float        distance  = glm::length(to_target);
    const double       dt        = engine::delta_time();
    if (distance <= attack_range) {
        attack(to_target, dt);
    } else if (distance <= sight_range) {
        chase(to_target, dt);
    } else {
        go_idle();
    }
}

void EnemyBrain::on_disable() { halt_on_ground(own_body()); }

Health* EnemyBrain::own_health() const { return health_.on(object()); }

Health* EnemyBrain::target_health() const { return target ? target->get_in_parents<Health>() : nullptr; }

void EnemyBrain::chase(const engine::Vec3& to_target, double dt) {
    const engine::Vec3 direction = glm::normalize(to_target);
    turn_towards(object(), direction, turn_speed, dt);
    move_on_ground(object(), own_body(), direction, move_speed, dt);
    state_ = State::chasing;
}

// Strikes at once on arriving, then every attack_interval while the target stays in reach.
void EnemyBrain::attack(const engine::Vec3& to_target, double dt) {
    halt_on_ground(own_body());
    turn_towards(object(), to_target, turn_speed, dt);
    const double now = engine::scaled_time();
    // The max keeps the cooldown when the target slips out and back. After a strike at 10 with
    // interval 1, returning at 10.4 still waits until 11, while returning at 15 strikes at 15.
    if (state_ != State::attacking) next_strike_ = std::max(next_strike_, now);
    state_ = State::attacking;
    Health* victim = target_health();
    if (!victim || victim->dead || !engine::Time::reached(now, next_strike_)) return;
    victim->take_damage(attack_damage);
    ++strikes_;
    next_strike_ = now + attack_interval;
}

void EnemyBrain::go_idle() {
    // attack() has already halted the body, so only a chase leaves motion to end.
    if (state_ == State::chasing) halt_on_ground(own_body());
    state_ = State::idle;
}

}  // namespace kits::character
