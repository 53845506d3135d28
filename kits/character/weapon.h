#pragma once
// A gun: each shot casts a ray forward from the weapon's object (solid colliders on hit_mask,
// triggers ignored, the carrier's own colliders skipped) and damages the Health of the first thing
// it hits, found on the hit collider's object or its parents. A shot within fire_interval of the
// previous one is refused. With use_input, the key fire_key held fires.
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"

namespace kits::character {

class Health;

class Weapon : public engine::Component {
public:
    float             damage        = 25;                  // per hit
    float             range         = 60;                  // units
    double            fire_interval = 0.2;                 // seconds of game time between shots
    engine::LayerMask hit_mask      = engine::LayerMask::default_raycast();
    bool              use_input     = false;
    std::string       fire_key      = "left ctrl";

    void on_update() override;

    // One shot; false when it came too soon after the previous one.
    bool fire();
    int  shots_fired() const { return shots_; }
    // What the last shot hit (empty when it hit nothing), and the Health it damaged.
    const std::optional<engine::RaycastHit>& last_hit() const { return last_hit_; }
    Health* last_victim() const { return last_victim_; }

private:
    bool ready() const;
    bool is_own(const engine::Collider& collider) const;

    int                               shots_     = 0;
    double                            last_shot_ = -1e9;
    std::optional<engine::RaycastHit> last_hit_;
    Health*                           last_victim_ = nullptr;  // valid only right after fire()
};

}  // namespace kits::character
