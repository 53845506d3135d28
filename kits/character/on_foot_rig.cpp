/*
 * Input is read in the update step and passed to drive_body(), which turns, walks and jumps the
 * body; the late step then places the camera from where things ended up. followed() decides
 * whether the camera tracks the body or its vehicle, so the view keeps working during a ride while
 * the walking controls are skipped. The camera place is computed in two stages, the ideal point
 * and then that point pulled clear of walls, and comparing the two decides between gliding and
 * jumping there.
 */
#include "kits/character/on_foot_rig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "kits/character/control_input.h"
#include "kits/character/ground_motion.h"
#include "kits/character/ride_action.h"
#include "kits/character/rideable.h"

namespace kits::character {

namespace {

// Half the body's height below its origin: from its capsule when it has one.
float half_height(const engine::SceneObject& body) {
    // A capsule of height 2 centred on the origin gives 1; with its centre 1 above the origin the
    // result is 0, since the origin is then at the feet.
    if (auto* capsule = body.get<engine::CapsuleCollider>()) return capsule->height * 0.5f - capsule->center.y;
    return 1.0f;
}

bool belongs_to(const engine::Collider& collider, const engine::SceneObject& body) {
    const engine::SceneObject& o = collider.object();
    return &o == &body || o.is_descendant_of(body);
}

}  // namespace

void OnFootRig::on_enable() { snap_camera(); }

void OnFootRig::on_disable() {
    // A dynamic body would otherwise keep the last walking velocity, since nothing here writes to
    // it once the rig is off.
    if (body) halt_on_ground(body_rb_.on(*body));
}

void OnFootRig::on_update() {
    if (!body || !body->active_in_hierarchy()) return;
    auto* ride = ride_.on(*body);
    if (ride && ride->riding()) return;  // the two-wheeler reads the controls
    const float drag = use_pointer ? look_.update() : 0;
    // The drag is already a per-frame amount, so it is not scaled by dt: 100 pixels turn 30
    // degrees at the default speed. Multiplying on the left turns about the world's up axis even
    // if the body is tilted.
    if (drag != 0) body->transform.set_rotation(engine::euler(0, drag * look_speed, 0) * body->transform.rotation());
    // Pushing the stick nearly all the way runs without the key. The backward end passes this test
    // too, but drive_body() keeps walking speed there.
    const bool run = input_action_held("run") || std::abs(stick_.y) > 0.9f;
    // Keys and stick are simply added; drive_body() clamps each sum to -1..1.
    drive_body(input_axis("Vertical") + stick_.y, input_axis("Turn"), run, input_action_pressed("jump"),
               engine::delta_time(), input_axis("Strafe") + stick_.x);
}

void OnFootRig::on_late_update() { place_camera(engine::delta_time()); }

void OnFootRig::drive_body(float forward, float turn, bool run, bool jump, double dt, float strafe) {
    if (!body) return;
    engine::SceneObject& b = *body;
    forward                = engine::clamp(forward, -1, 1);
    turn                   = engine::clamp(turn, -1, 1);
    strafe                 = engine::clamp(strafe, -1, 1);
    if (turn != 0) b.transform.set_rotation(engine::euler(0, turn * turn_speed * float(dt), 0) * b.transform.rotation());
    // Forwards and aside together; running speeds up only a forward walk.
    engine::Vec3 push = flat(b.transform.forward()) * forward + flat(b.transform.right()) * strafe;
    // The cap keeps diagonals from being faster: forward 1 and strafe 1 give length 1.41, cut to
    // 1. A half push of 0.5 still walks at half speed.
    const float  amount = std::min(1.0f, glm::length(push));
    const float  speed  = (run && forward > 0 ? run_speed : walk_speed) * amount;
    // The size now lives in speed, so push becomes a pure direction; a near-zero push is left
    // alone because it cannot be normalised.
    if (amount > 1e-4f) push = glm::normalize(push);
    move_on_ground(b, body_rb_.on(b), push, speed, dt);
    if (jump && grounded()) {
        if (auto* rb = body_rb_.on(b); rb && !rb->is_kinematic) {
            // Only the vertical part is replaced, so a running jump keeps its horizontal speed.
            const engine::Vec3 v = rb->velocity();
            rb->set_velocity({v.x, jump_speed, v.z});
            ++jumps_;
        }
    }
}

bool OnFootRig::grounded() const {
    if (!body) return false;
    const engine::SceneObject& b      = *body;
    // The extra 0.2 lets the ray reach a little below the feet, so small gaps still count as
    // standing.
    const float                reach  = half_height(b) + 0.2f;
    // All hits are needed because the ray starts at the body's origin and may meet its own
    // colliders first.
    const auto                 hits   = engine::physics(b.engine()).raycast_all(
        b.transform.position(), -engine::kUp, reach, engine::LayerMask::default_raycast(), engine::QueryTriggers::ignore);
    for (const auto& hit : hits)
        if (hit.collider && !belongs_to(*hit.collider, b)) return true;
    return false;
}

engine::SceneObject* OnFootRig::followed() const {
    if (!body) return nullptr;
    if (auto* ride = ride_.on(*body); ride && ride->riding()) return &ride->vehicle()->object();
    return body.get();
}

engine::Vec3 OnFootRig::camera_goal(const engine::SceneObject& target) const {
    // Despite its name this is the forward heading; it is subtracted below to get behind the
    // target. With heading (0, 0, 1) and the target at the origin, the defaults give (0.8, 2.2,
    // -4.5).
    const engine::Vec3 back = flat(target.transform.forward());
    const engine::Vec3 dir  = glm::length(back) > 1e-4f ? glm::normalize(back) : engine::kForward;
    const engine::Vec3 side(dir.z, 0, -dir.x);  // the right of a heading, seen from above
    return target.transform.position() - dir * camera_distance + engine::kUp * camera_height + side * camera_side;
}

// The followed object's own colliders (and the body's) do not count as walls.
bool OnFootRig::belongs_to_player(const engine::SceneObject& hit, const engine::SceneObject& target) const {
    for (const engine::SceneObject* o = &hit; o; o = o->parent())
        if (o == &target || o == body.get()) return true;
    return false;
}

engine::Vec3 OnFootRig::clear_of_walls(const engine::SceneObject& target, const engine::Vec3& goal) const {
    const engine::Vec3 eye  = target.transform.position() + engine::kUp * camera_eye_height;
    const engine::Vec3 to   = goal - eye;
    const float        dist = glm::length(to);
    if (dist < 1e-3f) return goal;
    const engine::Vec3 dir = to / dist;
    // On foot the body is what is followed: the nearest hit that is not its own is the wall.
    if (&target == body.get()) {
        // The ray runs camera_margin past the goal, so a wall just behind the camera also pulls it
        // in. With margin 0.3, a hit at 2 puts the camera 1.7 from the eye, and a hit at 0.4 gives
        // kNearestCamera instead of 0.1.
        const auto hit = engine::physics(engine()).raycast(target, eye, dir, dist + camera_margin, camera_mask,
                                                           engine::QueryTriggers::ignore);
        return hit ? eye + dir * std::max(kNearestCamera, hit->distance - camera_margin) : goal;
    }
    // During a ride both the vehicle and the rider must be skipped, so one ignored object is not
    // enough. The first foreign hit is used, which relies on hits arriving nearest first.
    for (const auto& hit : engine::physics(engine()).raycast_all(eye, dir, dist + camera_margin, camera_mask,
                                                                  engine::QueryTriggers::ignore)) {
        if (!hit.collider || belongs_to_player(hit.collider->object(), target)) continue;
        return eye + dir * std::max(kNearestCamera, hit.distance - camera_margin);
    }
    return goal;
}

void OnFootRig::snap_camera() { place_camera(0); }

void OnFootRig::place_camera(double dt) {
    engine::SceneObject* target = followed();
    if (!camera || !target) return;
    engine::Transform& cam  = camera->transform;
    const engine::Vec3 wanted = camera_goal(*target);
    const engine::Vec3 goal   = clear_of_walls(*target, wanted);
    // The exponential makes the glide independent of frame rate: follow 8 and dt 0.02 cover about
    // 15% of the gap. A dt of 0, as snap_camera() passes, gives 1.
    const float        t      = camera_follow > 0 && dt > 0 ? 1 - std::exp(-camera_follow * float(dt)) : 1;
    engine::Vec3       next   = engine::lerp(dt > 0 ? cam.position() : goal, goal, t);
    // Pulled in by a wall or a car, the camera moves in at once rather than gliding through it.
    if (goal != wanted) next = goal;
    cam.set_position(next);
    const engine::Vec3 ahead = flat(target->transform.forward());
    const engine::Vec3 side  = glm::length(ahead) > 1e-4f ? glm::normalize(engine::Vec3(ahead.z, 0, -ahead.x)) : engine::kRight;
    // The look point is shifted aside as much as the camera goal, so a settled camera looks along
    // the heading and the body stays off centre. It uses the position just set above.
    const engine::Vec3 look  = target->transform.position() + engine::kUp * 1.0f + side * camera_side - cam.position();
    if (glm::length(look) > 1e-4f) cam.set_rotation(engine::look_rotation(glm::normalize(look)));
}

}  // namespace kits::character
