#pragma once
// The on-foot rig: the player's controls and third-person camera for the on-foot body. While the
// rig's object is active it reads the input each frame: "Vertical" walks forwards and backwards,
// "Strafe" steps aside, "Turn" turns, and so does dragging the view (PointerLook: the mouse with a
// button held, or a touch on the right of the screen); the "run" action held runs, "jump" jumps
// when the body stands on something. A movement stick on the screen may add its own push
// (set_stick), which walks the body as the keys do.
// The camera sits behind and above the body (or behind the two-wheeler the body rides) and looks
// at it; a wall or a car between the body and that place pulls the camera in front of it. The game switches the rig off while driving, flying or in a cut-scene.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/layer_mask.h"
#include "kits/character/pointer_look.h"

namespace engine {
class RigidBody;
}

namespace kits::character {

class RideAction;

class OnFootRig : public engine::Component {
public:
    engine::Ref<engine::SceneObject> body;    // the on-foot body (RigidBody with a capsule)
    engine::Ref<engine::SceneObject> camera;  // the third-person camera object
    float walk_speed      = 2.5f;   // units per second
    float run_speed       = 6;      // with "left shift" held
    float turn_speed      = 150;    // degrees per second at full "Horizontal"
    float jump_speed      = 5;      // upward speed given by a jump
    float camera_distance = 4.5f;   // behind the followed object
    float camera_height   = 2.2f;   // above it
    float camera_side     = 0.8f;   // to its right, so the body leaves the middle of the view free
    float camera_follow   = 8;      // how fast the camera catches up (per second); 0 snaps
    float camera_eye_height = 1.5f;  // the point above the followed object the camera must see
    float camera_margin   = 0.3f;   // kept between the camera and a wall that would hide the body
    engine::LayerMask camera_mask = engine::LayerMask::default_raycast();  // what stops the camera
    float look_speed      = 0.3f;   // degrees turned per screen pixel dragged
    bool  use_pointer     = true;   // dragging the view turns the body

    void on_enable() override;
    void on_disable() override;  // the body stops where it is
    void on_update() override;
    void on_late_update() override;

    // The steps of one frame's controls, for the input the rig read (or a test gives).
    void drive_body(float forward, float turn, bool run, bool jump, double dt, float strafe = 0);
    // The on-screen movement stick: x steps aside, y walks (-1..1 each); zero when let go.
    void set_stick(const engine::Vec2& push) { stick_ = push; }
    // Places the camera behind the followed object at once.
    void snap_camera();
    bool grounded() const;
    int  jumps() const { return jumps_; }

private:
    engine::SceneObject* followed() const;  // the body, or the vehicle it rides
    static constexpr float kNearestCamera = 0.3f;  // from the eye point, however close the wall
    engine::Vec3         camera_goal(const engine::SceneObject& target) const;
    // The goal pulled towards the eye point in front of the first wall or body in between.
    engine::Vec3         clear_of_walls(const engine::SceneObject& target, const engine::Vec3& goal) const;
    bool                 belongs_to_player(const engine::SceneObject& hit, const engine::SceneObject& target) const;
    void                 place_camera(double dt);

    // The body's ride and its own body, held between frames.
    mutable engine::HeldComponent<RideAction>        ride_;
    engine::HeldComponent<engine::RigidBody>         body_rb_;
    int          jumps_ = 0;
    engine::Vec2 stick_{0, 0};
    PointerLook  look_;
};

}  // namespace kits::character
