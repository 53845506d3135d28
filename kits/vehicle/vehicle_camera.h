#pragma once
// The driving camera: sits behind and above its target and looks at it, catching up smoothly.
// With no target set it follows the player's car (CarController::player_car()).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace kits::vehicle {

class VehicleCamera : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;   // empty: the player's car
    float distance = 6.5f;   // behind the target
    float height   = 2.6f;   // above it
    float follow   = 6;      // catch-up rate per second; 0 snaps

    void on_enable() override;
    void on_late_update() override;

    void set_target(engine::Ref<engine::SceneObject> new_target);
    // The object followed now: the target, or the player's car, or null.
    engine::SceneObject* followed() const;
    void snap();

private:
    engine::Vec3 goal(const engine::SceneObject& followed) const;
    void         place(double dt);

    engine::SceneObject* last_followed_ = nullptr;  // compared only, never dereferenced
};

}  // namespace kits::vehicle
