#pragma once
// The vehicle-driving action on the on-foot body: mounts one of the kit's two-wheelers (an object
// with a Rideable) and leaves it. Mounting hands the controls to the vehicle and seats the body on
// it: the body's own body turns kinematic, its solid colliders go off (its triggers stay, so zones
// still see the rider) and each late step puts it on the seat. Leaving puts the body beside the
// vehicle with its physics as they were. A vehicle hidden under the rider ends the ride at the next
// late step, hooks and all; the rider's body hidden ends it quietly, with no hook (that also
// happens while a scene unloads, when the game's objects are going away). The game adds its own steps through two hook slots, called after the
// kit's own steps; they live for the app run.
//
// With use_input, the key "f" mounts the nearest rideable within mount_radius, or leaves.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

namespace kits::character {

class Rideable;

class RideAction : public engine::Component {
public:
    float       mount_radius = 2.5f;   // how near a two-wheeler must be for the key to mount it
    bool        use_input    = true;   // the key mounts and leaves
    std::string mount_key    = "f";

    static std::function<void(RideAction&)>& after_mount_hook();
    static std::function<void(RideAction&)>& after_leave_hook();

    void on_update() override;
    void on_late_update() override;
    void on_disable() override;

    // Mounts `vehicle` (it or one of its parents must carry a Rideable; otherwise an error is
    // logged and nothing happens). Mounting while riding leaves the first vehicle first.
    void mount(engine::SceneObject& vehicle);
    // Leaves the ridden vehicle; nothing when not riding.
    void leave();
    bool riding() const { return static_cast<bool>(vehicle_); }
    Rideable* vehicle() const { return vehicle_.get(); }
    // The nearest active rideable within mount_radius, or null.
    Rideable* nearest_rideable() const;

private:
    void seat_on(Rideable& ride);
    void step_off(Rideable& ride);
    void physics_off();
    void physics_back();
    void call_hook(std::function<void(RideAction&)>& hook, const char* name);

    engine::Ref<Rideable>                      vehicle_;
    std::vector<engine::Ref<engine::Collider>> switched_off_;  // solid colliders turned off for the ride
    bool                                       was_kinematic_ = false;
};

}  // namespace kits::character
