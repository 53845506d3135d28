#pragma once
// A missile launched by a FlightController: flies straight along its forward at `speed`, and
// bursts on the first solid collider it would pass (found by a ray along its path each frame) or
// when its life is over. The burst damages every live Health within `radius` once, then the
// missile is destroyed.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/layer_mask.h"

namespace kits::helicopter {

class Missile : public engine::Component {
public:
    float                            speed  = 60;
    float                            damage = 150;
    float                            radius = 6;
    float                            life   = 4;
    engine::LayerMask                hit_mask = engine::LayerMask::default_raycast();
    engine::Ref<engine::SceneObject> launcher;  // its colliders are never hit

    void on_update() override;

    bool burst_done() const { return burst_; }
    int  victims() const { return victims_; }

private:
    void burst();
    bool is_launcher(const engine::SceneObject& object) const;

    double age_     = 0;
    bool   burst_   = false;
    int    victims_ = 0;
};

}  // namespace kits::helicopter
