#pragma once
// A gun: each shot casts a ray forward from the weapon's object (solid colliders on hit_mask,
// triggers ignored, the carrier's own colliders skipped) and damages the Health of the first thing
// it hits, found on the hit collider's object or its parents. A shot within fire_interval of the
// previous one is refused. With use_input, the "fire" action or the key fire_key held fires, and
// so does the primary mouse button pressed off the user interface, and the trigger an on-screen
// fire button holds (hold_trigger).
//
// Aim help: a living Health on aim_mask within aim_assist degrees of the weapon's heading (seen
// from above) and within range draws the shot to its middle, so a player who faces an enemy hits
// it; walls in between still stop the shot.
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"
#include "kits/character/pointer_look.h"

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
    engine::LayerMask aim_mask      = engine::LayerMask::none();  // what aim help looks for
    float             aim_assist    = 12;                  // degrees either side of the heading
    float             aim_height    = 1;                   // above the target's origin

    void on_update() override;

    // One shot; false when it came too soon after the previous one.
    bool fire();
    int  shots_fired() const { return shots_; }
    // What the last shot hit (empty when it hit nothing), and the Health it damaged.
    const std::optional<engine::RaycastHit>& last_hit() const { return last_hit_; }
    Health* last_victim() const { return last_victim_; }
    // The on-screen fire button: held down fires as the key does.
    void hold_trigger(bool down) { trigger_ = down; }
    bool trigger_held() const { return trigger_; }
    // Game time of the last shot that damaged a Health (hit feedback), or a long time ago.
    double last_damage_time() const { return last_damage_; }
    int    hits() const { return hits_; }
    // The direction the next shot would take (aim help included).
    engine::Vec3 aim_direction() const;

private:
    bool ready() const;
    bool is_own(const engine::Collider& collider) const;

    int                               shots_     = 0;
    double                            last_shot_ = -1e9;
    std::optional<engine::RaycastHit> last_hit_;
    Health*                           last_victim_ = nullptr;  // valid only right after fire()
    double                            last_damage_ = -1e9;
    int                               hits_        = 0;
    bool                              trigger_     = false;
    PointerLook                       pointer_;
};

}  // namespace kits::character
