#pragma once
// A procedural walk for figures made of parts: while the figure's object moves over the ground,
// its arms and legs swing about their top ends (shoulders and hips), arms against the legs on
// the same side, faster and wider with the speed; standing still, they come back to rest. The
// swing follows the distance walked, so it keeps step at any frame rate.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace scenes {

class LimbSwing : public engine::Component {
public:
    float stride    = 1.4f;  // metres walked per full swing
    float max_angle = 35;    // degrees at a run
    float run_speed = 4;     // metres per second at which the swing is widest

    // A part that swings: its rest pose, the length from its centre to its top end, and +1 or -1
    // for the side of the step it takes.
    void add_limb(engine::SceneObject& part, float half_length, float side);

    void on_update() override;

    float swing_angle() const { return angle_; }  // degrees of the +1 side this frame

private:
    struct Limb {
        engine::Ref<engine::SceneObject> part;
        engine::Vec3                     rest_position;
        engine::Quat                     rest_rotation;
        float                            half_length = 0;
        float                            side        = 1;
    };
    std::vector<Limb> limbs_;
    engine::Vec3      last_position_{0};
    bool              seen_   = false;
    float             phase_  = 0;  // radians along the step cycle
    float             amount_ = 0;  // 0 at rest, 1 at a run
    float             angle_  = 0;

    void pose(Limb& limb) const;
};

}  // namespace scenes
