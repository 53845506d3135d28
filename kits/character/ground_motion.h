#pragma once
// Moving a character over the ground: the shared steps of the walker, the enemy brain and the
// on-foot rig. A dynamic body gets a horizontal velocity (gravity keeps it on the ground), a
// kinematic body or an object without a body is moved directly (the body follows its object).
#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace engine {
class RigidBody;
}

namespace kits::character {

// The horizontal part of a vector (y dropped).
engine::Vec3 flat(const engine::Vec3& v);
float        flat_distance(const engine::Vec3& a, const engine::Vec3& b);

// Moves the object along the horizontal `direction` (unit or zero) at `speed` for `dt` seconds.
// `body` is the object's own body or null (a walker holds it between frames).
void move_on_ground(engine::SceneObject& object, engine::RigidBody* body, const engine::Vec3& direction, float speed,
                    double dt);
// Ends the horizontal motion of the object's own body at once (a dynamic body keeps its vertical
// velocity); nothing without a body.
void halt_on_ground(engine::RigidBody* body);
// Turns the object about the world up axis towards the horizontal `direction`, at most
// `degrees_per_second` for `dt` seconds.
void turn_towards(engine::SceneObject& object, const engine::Vec3& direction, float degrees_per_second, double dt);

}  // namespace kits::character
