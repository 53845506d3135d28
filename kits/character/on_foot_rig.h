#pragma once
// The on-foot rig: the player's controls and third-person camera for the on-foot body. While the
// rig's object is active it reads the input each frame: "Vertical" walks forwards and backwards,
// "Horizontal" turns, "left shift" held runs, "space" jumps when the body stands on something.
// The camera sits behind and above the body (or behind the two-wheeler the body rides) and looks
// at it. The game switches the rig off while driving, flying or in a cut-scene.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace kits::character {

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
    float camera_follow   = 8;      // how fast the camera catches up (per second); 0 snaps

    void on_enable() override;
    void on_disable() override;  // the body stops where it is
    void on_update() override;
    void on_late_update() override;

    // The steps of one frame's controls, for the input the rig read (or a test gives).
    void drive_body(float forward, float turn, bool run, bool jump, double dt);
    // Places the camera behind the followed object at once.
    void snap_camera();
    bool grounded() const;
    int  jumps() const { return jumps_; }

private:
    engine::SceneObject* followed() const;  // the body, or the vehicle it rides
    engine::Vec3         camera_goal(const engine::SceneObject& target) const;
    void                 place_camera(double dt);

    int jumps_ = 0;
};

}  // namespace kits::character
