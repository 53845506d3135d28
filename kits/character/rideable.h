#pragma once
// A two-wheeler of the kit (the motorbike, the bicycle): a body with a RigidBody that a
// RideAction mounts. While ridden it reads "Vertical" (throttle, negative brakes and reverses) and
// "Horizontal" (steering) from the input, or the values code sets with use_input off, and drives
// its body on the ground. Not ridden, it leaves its body alone (the game parks it).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace kits::character {

class RideAction;

class Rideable : public engine::Component {
public:
    float        max_speed    = 14;          // units per second forwards
    float        acceleration = 6;           // units per second squared at full throttle
    float        turn_speed   = 90;          // degrees per second at full steering and speed
    engine::Vec3 seat{0, 0.9f, 0};           // where the rider sits, in local space
    engine::Vec3 step_off{-1.2f, 0, 0};      // where the rider stands after leaving, in local space
    bool         use_input    = true;        // read the input while ridden
    float        throttle     = 0;           // -1..1
    float        steer        = 0;           // -1..1

    void on_update() override;
    void on_physics_step() override;

    bool        ridden() const { return static_cast<bool>(rider_); }
    RideAction* rider() const { return rider_.get(); }
    float       speed() const;  // forward speed, units per second (negative backwards)

private:
    friend class RideAction;
    void carry(RideAction& action);
    void drop();

    engine::Ref<RideAction> rider_;
};

}  // namespace kits::character
