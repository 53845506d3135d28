#pragma once
// The vehicle-driving action on the on-foot body: mounts one of the kit's two-wheelers (an object
// with a Rideable) and leaves it. Mounting seats the body on the vehicle (its physics off, parented
// to the vehicle) and hands the controls to the vehicle; leaving puts the body beside the vehicle
// with its physics back on. The game adds its own steps through two hook slots, called after the
// kit's own steps; they live for the app run.
//
// With use_input, the key "f" mounts the nearest rideable within mount_radius, or leaves.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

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
    void set_body_physics(bool on);
    static void call_hook(std::function<void(RideAction&)>& hook, RideAction& action, const char* name);

    engine::Ref<Rideable> vehicle_;
};

}  // namespace kits::character
