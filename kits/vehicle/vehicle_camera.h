#pragma once
// The driving camera: sits behind and above its target and looks at it, catching up smoothly.
// With no target set it follows the player's car (CarController::player_car()).
// A wall or a body between the car and that place pulls the camera in front of it.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/layer_mask.h"
#include "engine/core/scene_object.h"

namespace kits::vehicle {

class VehicleCamera : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;   // empty: the player's car
    float distance = 6.5f;   // behind the target
    float height   = 2.6f;   // above it
    float follow   = 6;      // catch-up rate per second; 0 snaps
    float wall_margin = 0.3f;  // kept between the camera and a wall that would hide the car
    engine::LayerMask wall_mask = engine::LayerMask::default_raycast();  // what stops the camera

    void on_enable() override;
    void on_late_update() override;

    void set_target(engine::Ref<engine::SceneObject> new_target);
    // The wanted place pulled in front of the first wall or body between it and the car.
    engine::Vec3 clear_of_walls(const engine::SceneObject& car, const engine::Vec3& wanted) const;
    // The object followed now: the target, or the player's car, or null.
    engine::SceneObject* followed() const;
    void snap();

private:
    static bool belongs_to(const engine::SceneObject& hit, const engine::SceneObject& car);
    engine::Vec3 goal(const engine::SceneObject& followed) const;
    void         place(double dt);

    engine::SceneObject* last_followed_ = nullptr;  // compared only, never dereferenced
};

}  // namespace kits::vehicle
