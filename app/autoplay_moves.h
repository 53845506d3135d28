#pragma once
// The autoplay's movements, played through the input as a player would: walking the on-foot body
// with the rig's keys ("w" forwards, the arrows to turn, "a"/"d" to step aside, "left shift" to
// run), driving a car with the driving controls' keys ("w" gas, "s" reverse, "a"/"d" to steer,
// "space" to brake) along a list of points such as the minimap route, and aiming the body at a
// target to fire the weapon ("left ctrl"). Each movement runs frames until its goal holds or its
// limit passes.
#include <functional>
#include <vector>

#include "app/autoplay_driver.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace app {

// The signed turn in degrees from `forward` to the direction `to`, on the ground plane
// (positive to the right).
float turn_to(const engine::Vec3& forward, const engine::Vec3& to);

// Which point of a path to head for from `from`: the first one past the nearest that lies at
// least `lookahead` away (the last one when none does). Empty path: -1.
int point_to_head_for(const std::vector<engine::Vec3>& path, const engine::Vec3& from, float lookahead);

// Where to go next; called every frame so a route that is worked out again is followed.
using Goal    = std::function<std::vector<engine::Vec3>()>;
using Arrived = std::function<bool()>;

// Walks (running when far) `body` along the goal's points until `arrived`; false at the limit.
bool walk_along(AutoplayDriver& d, engine::SceneObject& body, const Goal& goal, const Arrived& arrived, double limit);
// Drives the car `car` along the goal's points until `arrived`; false at the limit.
bool drive_along(AutoplayDriver& d, engine::SceneObject& car, const Goal& goal, const Arrived& arrived, double limit);
// Holds the keys that turn `body` towards `target` for the next frame, and the fire key while it
// points at it (the caller runs the frame).
// turn_speed: the on-foot rig's degrees a second with a turn key held.
void aim_and_fire(AutoplayDriver& d, engine::SceneObject& body, const engine::Vec3& target, float turn_speed);

}  // namespace app
