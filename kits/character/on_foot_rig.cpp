#include "kits/character/on_foot_rig.h"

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
    if (body) halt_on_ground(*body);
}

void OnFootRig::on_update() {
    if (!body || !body->active_in_hierarchy()) return;
    auto* ride = body->get<RideAction>();
    if (ride && ride->riding()) return;  // the two-wheeler reads the controls
    drive_body(input_axis("Vertical"), input_axis("Horizontal"), input_key_held("left shift"),
               input_key_pressed("space"), engine::delta_time());
}

void OnFootRig::on_late_update() { place_camera(engine::delta_time()); }

void OnFootRig::drive_body(float forward, float turn, bool run, bool jump, double dt) {
    if (!body) return;
    engine::SceneObject& b = *body;
    forward                = engine::clamp(forward, -1, 1);
    turn                   = engine::clamp(turn, -1, 1);
    if (turn != 0) b.transform.set_rotation(engine::euler(0, turn * turn_speed * float(dt), 0) * b.transform.rotation());
    const float speed = (run && forward > 0 ? run_speed : walk_speed) * forward;
    move_on_ground(b, flat(b.transform.forward()), speed, dt);
    if (jump && grounded()) {
        if (auto* rb = b.get<engine::RigidBody>(); rb && !rb->is_kinematic) {
            const engine::Vec3 v = rb->velocity();
            rb->set_velocity({v.x, jump_speed, v.z});
            ++jumps_;
        }
    }
}

bool OnFootRig::grounded() const {
    if (!body) return false;
    const engine::SceneObject& b      = *body;
    const float                reach  = half_height(b) + 0.2f;
    const auto                 hits   = engine::physics(b.engine()).raycast_all(
        b.transform.position(), -engine::kUp, reach, engine::LayerMask::default_raycast(), engine::QueryTriggers::ignore);
    for (const auto& hit : hits)
        if (hit.collider && !belongs_to(*hit.collider, b)) return true;
    return false;
}

engine::SceneObject* OnFootRig::followed() const {
    if (!body) return nullptr;
    if (auto* ride = body->get<RideAction>(); ride && ride->riding()) return &ride->vehicle()->object();
    return body.get();
}

engine::Vec3 OnFootRig::camera_goal(const engine::SceneObject& target) const {
    const engine::Vec3 back = flat(target.transform.forward());
    const engine::Vec3 dir  = glm::length(back) > 1e-4f ? glm::normalize(back) : engine::kForward;
    return target.transform.position() - dir * camera_distance + engine::kUp * camera_height;
}

void OnFootRig::snap_camera() { place_camera(0); }

void OnFootRig::place_camera(double dt) {
    engine::SceneObject* target = followed();
    if (!camera || !target) return;
    engine::Transform& cam  = camera->transform;
    const engine::Vec3 goal = camera_goal(*target);
    const float        t    = camera_follow > 0 && dt > 0 ? 1 - std::exp(-camera_follow * float(dt)) : 1;
    cam.set_position(engine::lerp(dt > 0 ? cam.position() : goal, goal, t));
    const engine::Vec3 look = target->transform.position() + engine::kUp * 1.0f - cam.position();
    if (glm::length(look) > 1e-4f) cam.set_rotation(engine::look_rotation(glm::normalize(look)));
}

}  // namespace kits::character
