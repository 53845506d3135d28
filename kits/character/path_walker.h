#pragma once
// The path-walking AI: walks its WaypointPath waypoint by waypoint on the ground at walk_speed,
// turning towards the waypoint ahead. At the end of an open path it stops (finished); a looped
// path goes round for ever. Walking backwards (`reverse`) takes the waypoints in the other order.
// Given a path, the walker starts at the waypoint nearest to it.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "kits/character/waypoint_path.h"

namespace engine {
class RigidBody;
}

namespace kits::character {

class PathWalker : public engine::Component {
public:
    engine::Ref<WaypointPath> path;                 // the path walked; empty: the walker stands
    float                     walk_speed     = 1.4f;  // units per second
    int                       current        = 0;     // index of the waypoint walked to
    bool                      reverse        = false; // walk towards lower indices
    float                     turn_speed     = 360;   // degrees per second
    float                     arrive_radius  = 0.3f;  // a waypoint this close (horizontally) is reached

    void on_update() override;
    void on_disable() override;

    // Walks `path` from its waypoint nearest to the walker (null: stand still).
    void set_path(WaypointPath* new_path);
    void stop();     // stands still until resume()
    void resume();
    bool stopped() const { return stopped_; }
    // At the last waypoint of an open path.
    bool finished() const { return finished_; }

private:
    bool can_walk() const;
    void walk_towards_current(double dt);
    void advance();
    engine::RigidBody* own_body();

    engine::HeldComponent<engine::RigidBody> body_;   // its own body, held between frames
    bool stopped_  = false;
    bool finished_ = false;
};

}  // namespace kits::character
