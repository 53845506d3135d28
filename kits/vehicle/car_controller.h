#pragma once
// A drivable car on its RigidBody: throttle, brake and steering (set by DrivingControls or by code)
// drive the body on the ground with arcade grip, up to max_speed. With the engine off there is no
// drive and the brakes hold the car. A kinematic (parked) body is left alone.
//
// Collisions: a contact is accepted as damage when damage is enabled, the contact has at least one
// point, the relative speed is at least 5 and the other side's layer is in damage_filter. The
// relative speed is taken along the contact normal (the closing speed of the impact): the car's
// body rests on the road, so a bump that lands it again at driving speed is no crash. The kit then
// adds damage, dents the deformable parts near the contact, and calls the damage hook (an app-run
// slot the game fills in). repair() undoes all damage.
//
// The car most recently enabled becomes the player's car: the one the vehicle camera follows and
// the driving controls drive unless they are told otherwise (the game re-enables a car to hand it
// the controls).
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/contact.h"
#include "engine/physics/layer_mask.h"

namespace kits::vehicle {

inline constexpr float kDamageSpeed = 5;  // the least relative speed that damages

// The kit's damage rule.
bool accepts_damage(bool enabled, int contacts, float relative_speed, int other_layer, engine::LayerMask filter);
// The closing speed of a contact: the relative velocity along the contact normal.
float impact_speed(const engine::Contact& contact);

class CarController : public engine::Component {
public:
    bool              engine_running = true;
    bool              damage_enabled = true;
    engine::LayerMask damage_filter  = engine::LayerMask::all();
    float             throttle       = 0;     // -1..1; negative brakes, then reverses
    float             steer          = 0;     // -1 (left) .. 1 (right)
    float             brake          = 0;     // 0..1
    float             max_speed      = 30;    // units per second forwards
    float             damage         = 0;     // 0 = intact, up to max_damage

    float max_reverse_speed = 8;     // units per second backwards
    float acceleration      = 9;     // units per second squared at full throttle
    float brake_deceleration = 18;   // at full brake (also with the engine off)
    float rolling_deceleration = 1.5f;  // with no throttle
    float max_steer_angle   = 32;    // degrees of the front wheels at full steering, standing
    float steer_ease_speed  = 8;     // at this speed the wheels turn half as far (0: never eased)
    float wheel_base        = 2.6f;  // units between the axles (turning circle)
    float grip              = 8;     // how fast sideways sliding is taken out (per second)
    float max_damage        = 100;
    float damage_per_speed  = 1;     // damage per unit of relative speed
    float dent_radius       = 1.5f;  // parts this near the contact are dented
    float max_dent          = 0.15f; // the most a part is pushed in, units
    std::vector<engine::Ref<engine::SceneObject>> deformable_parts;  // children that dent

    static std::function<void(CarController&)>& damage_hook();
    // The car most recently enabled (empty once it is disabled or destroyed).
    static CarController* player_car();

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_physics_step() override;
    void on_collision_enter(const engine::Contact& contact) override;

    // Restores the car from damage: damage 0 and every dented part back in place.
    void repair();
    float speed() const;          // units per second, whatever the direction
    float forward_speed() const;  // along the car's forward (negative backwards)
    int   damage_events() const { return damage_events_; }

private:
    // The object's body, as object().get<RigidBody>() gives it, held between calls.
    engine::RigidBody* own_body() const;
    void drive(double dt);
    void apply_damage(const engine::Contact& contact);
    void dent_parts(const engine::Vec3& point, const engine::Vec3& push);
    void remember_parts();
    float target_forward_speed(float forward_speed, double dt) const;

    struct PartRest {
        engine::Ref<engine::SceneObject> part;
        engine::Vec3                     local_position;
    };
    std::vector<PartRest> rest_;   // the undented placements, saved once
    int                   damage_events_ = 0;
    mutable engine::HeldComponent<engine::RigidBody> body_;
};

}  // namespace kits::vehicle
