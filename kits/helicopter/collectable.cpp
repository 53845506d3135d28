/*
 * Hands out fuel and missiles once, then hides the pickup until its respawn time. A trigger
 * contact leads to collect, which clears available_ and sets back_at_, and on_update restores the
 * pickup when game time reaches back_at_.
 */
#include "kits/helicopter/collectable.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "kits/helicopter/flight_controller.h"

namespace kits::helicopter {

namespace {

// The flight controller on the body that owns a collider, if any.
FlightController* controller_of(engine::Collider& collider) {
    if (engine::RigidBody* body = collider.attached_body())
        if (auto* found = body->object().get<FlightController>()) return found;
    return collider.object().get_in_parents<FlightController>();
}

}  // namespace

void Collectable::on_trigger_enter(engine::Collider& other) {
    if (FlightController* by = controller_of(other)) collect(*by);
}

void Collectable::on_update() {
    if (available_ || respawn_seconds <= 0) return;
    if (engine().time().time() < back_at_) return;
    available_ = true;
    show(true);
}

bool Collectable::collect(FlightController& by) {
    if (!available_) return false;
    available_ = false;
    // The return time is fixed here: a pickup at time 100 with 30 seconds is back at 130.
    back_at_   = engine().time().time() + std::max(0.0f, respawn_seconds);
    by.refuel(fuel);
    by.rearm(missiles);
    show(false);
    on_collected.invoke();
    return true;
}

// Only colliders and children are switched off, not the object itself, so that on_update keeps
// running and can bring the pickup back.
void Collectable::show(bool shown) {
    for (auto& c : object().components())
        if (auto* collider = dynamic_cast<engine::Collider*>(c.get())) collider->set_enabled(shown);
    for (auto& child : object().children()) child->set_active(shown);
}

}  // namespace kits::helicopter
