/*
 * Keeps a body's motion state on both sides of its membership in the physics world. While a Bullet
 * body exists, velocities are read from it; without one, the stored copies answer. Forces, torques
 * and moves are gathered in pending fields here and not handed to Bullet. Enabling joins the
 * world, and disabling or destruction leaves it.
 */
#include "engine/physics/rigid_body.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace engine {

RigidBody::RigidBody() = default;

// Leaves the world if still joined, since the world works with this object by reference.
RigidBody::~RigidBody() {
    if (world_) world_->leave(*this);
}

void RigidBody::on_enable() { physics(engine()).join(*this); }

void RigidBody::on_disable() {
    if (world_) world_->leave(*this);
}

Vec3 RigidBody::velocity() const { return bt_ ? from_bt(bt_->getLinearVelocity()) : velocity_; }

void RigidBody::set_velocity(const Vec3& v) {
    velocity_ = v;
    if (!bt_) return;
    bt_->setLinearVelocity(to_bt(v));
    // Bullet does not wake a sleeping body when its velocity is set, so a non-zero one activates
    // it; zero leaves a sleeper asleep.
    if (glm::length(v) > 0) bt_->activate(true);
}

Vec3 RigidBody::angular_velocity() const { return bt_ ? from_bt(bt_->getAngularVelocity()) : angular_velocity_; }

void RigidBody::set_angular_velocity(const Vec3& w) {
    angular_velocity_ = w;
    if (!bt_) return;
    bt_->setAngularVelocity(to_bt(w));
    if (glm::length(w) > 0) bt_->activate(true);
}

void RigidBody::move_position(const Vec3& position) { pending_position_ = position; }

void RigidBody::move_rotation(const Quat& rotation) { pending_rotation_ = glm::normalize(rotation); }

void RigidBody::add_force(const Vec3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::force: pending_force_ += force; break;
        // Uses the mass at the time of the call: acceleration 3 on mass 2 adds 6.
        case ForceMode::acceleration: pending_force_ += force * mass; break;
        case ForceMode::impulse: pending_impulse_ += force; break;
        case ForceMode::velocity_change: pending_dv_ += force; break;
    }
    sleep_requested_ = false;
}

void RigidBody::add_torque(const Vec3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::force:
        case ForceMode::acceleration: pending_torque_ += torque; break;
        case ForceMode::impulse: pending_torque_impulse_ += torque; break;
        case ForceMode::velocity_change: pending_dw_ += torque; break;
    }
    sleep_requested_ = false;
}

void RigidBody::sleep() {
    velocity_         = Vec3(0);
    angular_velocity_ = Vec3(0);
    sleep_requested_  = true;
    // A kinematic body records the request and zeroed velocities, but its Bullet state stays
    // untouched.
    if (!bt_ || is_kinematic) return;
    bt_->setLinearVelocity(btVector3(0, 0, 0));
    bt_->setAngularVelocity(btVector3(0, 0, 0));
    bt_->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::wake_up() {
    sleep_requested_ = false;
    if (bt_) bt_->activate(true);
}

bool RigidBody::is_sleeping() const {
    if (is_kinematic) return false;
    // Without a Bullet body the last request is the answer.
    if (!bt_) return sleep_requested_;
    return bt_->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
