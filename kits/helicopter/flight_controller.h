#pragma once
// Helicopter flight on its RigidBody. While on and fuelled, lift climbs or sinks, pitch flies
// forwards or backwards, roll slides sideways and yaw turns; with no lift the helicopter hovers.
// Off (or out of fuel) it does nothing and gravity has it. Fuel drains while on. The guns cast
// rays forward and damage the Health they hit; missiles fly forward and burst on the first thing
// they touch, damaging every Health in their blast. The radar lists objects with a live Health
// within radar_range.
//
// With use_input, while on: "Vertical" pitches, "Horizontal" yaws, "space"/"left shift" lift and
// sink, "q"/"e" roll, "left ctrl" fires the guns and "m" a missile. A phone has no keys: on-screen
// controls set the lift lever and the flight stick, which fly it while the matching keys are not
// held (the lever lifts; the stick's y flies forwards and its x turns).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/layer_mask.h"

namespace kits::helicopter {

class FlightController : public engine::Component {
public:
    bool  on        = false;
    float lift      = 0;      // -1..1
    float pitch     = 0;      // -1..1, forwards positive
    float yaw       = 0;      // -1..1, right positive
    float roll      = 0;      // -1..1, right positive
    float fuel      = 100;
    bool  use_input = true;
    float        lift_lever = 0;        // -1..1, the lift an on-screen control holds
    engine::Vec2 flight_stick{0, 0};    // -1..1 each, an on-screen stick: y pitches, x yaws

    float max_fuel        = 100;
    float fuel_per_second = 0.5f;
    float climb_speed     = 8;     // units per second at full lift
    float forward_speed   = 25;    // at full pitch
    float side_speed      = 12;    // at full roll
    float yaw_speed       = 70;    // degrees per second at full yaw
    float response        = 2.5f;  // how fast the velocity follows the controls (per second)
    float tilt_angle      = 15;    // degrees the body leans at full pitch or roll

    float             gun_damage        = 20;
    float             gun_range         = 150;
    double            gun_interval      = 0.1;
    engine::LayerMask hit_mask          = engine::LayerMask::default_raycast();
    int               missiles          = 8;
    int               max_missiles      = 8;
    float             missile_speed     = 60;
    float             missile_damage    = 150;
    float             missile_radius    = 6;
    float             missile_life      = 4;   // seconds before it bursts by itself
    float             radar_range       = 200;
    engine::Ref<engine::SceneObject> muzzle;  // where shots leave; empty: the controller's object

    void on_update() override;
    void on_physics_step() override;
    void on_disable() override;

    void set_on(bool value);
    bool flying() const { return on && fuel > 0; }
    void refuel(float amount);   // up to max_fuel
    void rearm(int count);       // up to max_missiles
    // A burst of the guns; false when too soon after the last one or not flying.
    bool fire_guns();
    // Launches a missile; false when none is left or not flying.
    bool fire_missile();
    int  missiles_left() const { return missiles; }
    int  gun_shots() const { return gun_shots_; }
    // Objects with a live Health within radar_range, nearest first (the helicopter's own excluded).
    std::vector<engine::Ref<engine::SceneObject>> contacts() const;

private:
    void read_input();
    void fly(double dt);
    void burn_fuel(double dt);
    engine::SceneObject& muzzle_object() const;
    bool is_own(const engine::SceneObject& object) const;

    int    gun_shots_     = 0;
    double last_gun_shot_ = -1e9;
    float  heading_       = 0;   // yaw in degrees
    bool   heading_known_ = false;
};

}  // namespace kits::helicopter
