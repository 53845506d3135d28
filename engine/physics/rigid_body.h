#pragma once
// A body moved by the physics world. Dynamic bodies are simulated and write their placement to
// their object after each step; kinematic bodies move only by move_position / move_rotation (or
// by setting their object's placement) and push dynamic bodies aside. Setting the object's
// placement from game code teleports the body before the next step.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_proxy.h"

class btRigidBody;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

enum class Constraints : unsigned {
    none              = 0,
    freeze_position_x = 1,
    freeze_position_y = 2,
    freeze_position_z = 4,
    freeze_position   = 7,
    freeze_rotation_x = 8,
    freeze_rotation_y = 16,
    freeze_rotation_z = 32,
    freeze_rotation   = 56,
    freeze_all        = 63,
};
constexpr Constraints operator|(Constraints a, Constraints b) { return Constraints(unsigned(a) | unsigned(b)); }
constexpr bool has(Constraints set, Constraints flag) { return (unsigned(set) & unsigned(flag)) == unsigned(flag); }

enum class ForceMode {
    force,            // newtons over the next step
    acceleration,     // metres per second squared over the next step, whatever the mass
    impulse,          // newton-seconds at once
    velocity_change,  // metres per second at once, whatever the mass
};

class RigidBody : public Component {
public:
    bool        is_kinematic = false;
    float       drag         = 0;      // linear: each step v := v / (1 + drag * dt)
    float       angular_drag = 0.05f;  // the same for the angular velocity
    float       mass         = 1;      // kilograms; at least 1e-4
    bool        use_gravity  = true;
    Constraints constraints  = Constraints::none;

    RigidBody();
    ~RigidBody() override;

    void on_enable() override;
    void on_disable() override;

    Vec3 velocity() const;
    void set_velocity(const Vec3& v);
    Vec3 angular_velocity() const;   // radians per second, world axes
    void set_angular_velocity(const Vec3& w);

    // Where the body will be at the next step; kinematic bodies sweep there so the triggers and
    // bodies they pass are seen.
    void move_position(const Vec3& position);
    void move_rotation(const Quat& rotation);

    void add_force(const Vec3& force, ForceMode mode = ForceMode::force);
    void add_torque(const Vec3& torque, ForceMode mode = ForceMode::force);

    void sleep();
    void wake_up();
    bool is_sleeping() const;

private:
    friend class PhysicsWorld;

    PhysicsWorld*                     world_ = nullptr;
    std::unique_ptr<btRigidBody>      bt_;
    std::unique_ptr<btCollisionShape> own_shape_;      // a compound of the solid parts, or empty
    btCollisionShape*                 shape_ = nullptr; // own_shape_, or the single part's shape
    PhysicsProxy                      proxy_;
    std::vector<Collider*>            members_;         // the colliders that belong to it, any role
    bool                              shape_dirty_ = true;
    bool                              in_world_    = false;
    bool                              applied_kinematic_ = false;
    float                             applied_mass_      = -1;
    bool                              applied_gravity_   = true;
    Constraints                       applied_constraints_ = Constraints::none;
    int                               applied_layer_       = 0;
    unsigned long long                stamp_ = 0;
    std::optional<Vec3>               pending_position_;
    std::optional<Quat>               pending_rotation_;
    Vec3                              pending_force_{0}, pending_impulse_{0}, pending_dv_{0};
    Vec3                              pending_torque_{0}, pending_torque_impulse_{0}, pending_dw_{0};
    Vec3                              velocity_{0}, angular_velocity_{0};  // while outside the world
    bool                              sleep_requested_ = false;
    Vec3                              step_velocity_{0};   // before the current step
    bool                              moved_kinematic_ = false;
};

}  // namespace engine
