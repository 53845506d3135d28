/*
 * A ride is a pairing of this body with a Rideable: vehicle_ on this side, carry() and drop() on
 * the other. seat_on() and step_off() change both sides together with the body's physics, and
 * mount() and leave() wrap them with checks and the game's hooks. During the ride the late step
 * copies the seat's placement onto the body.
 */
#include "kits/character/ride_action.h"

#include <limits>

#include "engine/core/app_statics.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "kits/character/control_input.h"
#include "kits/character/ground_motion.h"
#include "kits/character/rideable.h"

namespace kits::character {

namespace {

std::function<void(RideAction&)> mount_hook;
std::function<void(RideAction&)> leave_hook;
// Clears both hooks through the engine's app-static mechanism, so captured game objects are not
// kept in them.
engine::AppStatic                reset_hooks{[] {
    mount_hook = nullptr;
    leave_hook = nullptr;
}};

}  // namespace

std::function<void(RideAction&)>& RideAction::after_mount_hook() { return mount_hook; }
std::function<void(RideAction&)>& RideAction::after_leave_hook() { return leave_hook; }

void RideAction::on_update() {
    if (!use_input || !input_key_pressed(mount_key)) return;
    if (riding()) {
        leave();
    } else if (Rideable* near = nearest_rideable()) {
        mount(near->object());
    }
}

void RideAction::on_late_update() {
    if (!riding()) return;
    Rideable& ride = *vehicle_;
    // Checked before the seat is used, so the body is not placed on a vehicle that is no longer
    // live.
    if (!ride.is_live()) {
        leave();
        return;
    }
    transform().set_position_and_rotation(ride.transform().transform_point(ride.seat), ride.transform().rotation());
}

// Ends the ride without calling the game: this runs while objects are switched off or unloaded.
void RideAction::on_disable() {
    if (riding()) step_off(*vehicle_);
}

void RideAction::mount(engine::SceneObject& target) {
    // Searches upwards first, then downwards, so either a part of the vehicle or an object holding
    // it can be passed.
    Rideable* ride = target.get_in_parents<Rideable>();
    if (!ride) ride = target.get_in_children<Rideable>(true);
    if (!ride) {
        engine::log_error("RideAction: '" + target.name + "' has no Rideable; nothing to mount");
        return;
    }
    if (ride->ridden() && ride->rider() != this) {
        engine::log_warning("RideAction: '" + ride->object().name + "' already has a rider");
        return;
    }
    if (riding()) {
        if (vehicle_.get() == ride) return;
        // Must finish before seat_on(): it restores the colliders and is_kinematic, which
        // physics_off() is about to record. Otherwise the ride's kinematic state would be saved as
        // the body's own.
        leave();
    }
    seat_on(*ride);
    call_hook(mount_hook, "after-mount hook");
}

void RideAction::leave() {
    if (!riding()) return;
    // Taken before step_off(), which empties vehicle_; by the time the leave hook runs, vehicle()
    // returns null.
    Rideable& ride = *vehicle_;
    step_off(ride);
    call_hook(leave_hook, "after-leave hook");
}

Rideable* RideAction::nearest_rideable() const {
    Rideable* best      = nullptr;
    float     best_dist = std::numeric_limits<float>::infinity();
    for (Rideable* ride : engine().find_all<Rideable>()) {
        if (!ride->is_live() || ride->ridden()) continue;
        const float d = engine::distance(ride->transform().position(), transform().position());
        // The strict comparison keeps the first one found when two are equally near, and a
        // distance equal to mount_radius still counts.
        if (d <= mount_radius && d < best_dist) {
            best      = ride;
            best_dist = d;
        }
    }
    return best;
}

void RideAction::seat_on(Rideable& ride) {
    vehicle_ = ride;
    ride.carry(*this);
    physics_off();
    transform().set_position_and_rotation(ride.transform().transform_point(ride.seat), ride.transform().rotation());
}

void RideAction::step_off(Rideable& ride) {
    // Only the horizontal heading is kept, so the body stands upright even if the vehicle leans or
    // lies on its side.
    const engine::Vec3 heading = flat(ride.transform().forward());
    transform().set_position_and_rotation(
        ride.transform().transform_point(ride.step_off),
        engine::look_rotation(glm::length(heading) > 1e-4f ? glm::normalize(heading) : engine::kForward));
    ride.drop();
    vehicle_ = {};
    // Comes after the move, so the solid colliders return at the step-off point and not on the
    // seat.
    physics_back();
}

void RideAction::physics_off() {
    if (auto* rb = object().get<engine::RigidBody>()) {
        // Saved before being overwritten, so a body that was kinematic before the ride stays so
        // afterwards.
        was_kinematic_   = rb->is_kinematic;
        rb->is_kinematic = true;
        rb->set_velocity({0, 0, 0});
    }
    std::vector<engine::Collider*> colliders;
    object().get_all_in_children<engine::Collider>(colliders, true);
    switched_off_.clear();
    // Only colliders switched off here are recorded; one the game had already disabled is not
    // turned on by leaving.
    for (engine::Collider* c : colliders)
        if (!c->is_trigger && c->enabled()) {
            c->set_enabled(false);
            switched_off_.emplace_back(c);
        }
}

void RideAction::physics_back() {
    // A collider may be gone by the end of the ride, so each reference is tested first.
    for (auto& c : switched_off_)
        if (c) c->set_enabled(true);
    switched_off_.clear();
    if (auto* rb = object().get<engine::RigidBody>()) rb->is_kinematic = was_kinematic_;
}

void RideAction::call_hook(std::function<void(RideAction&)>& hook, const char* name) {
    if (!hook) return;
    auto copy = hook;  // the hook may replace itself
    engine().guarded(name, [&] { copy(*this); });
}

}  // namespace kits::character
