#include "scenes/city/limb_swing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace scenes {

namespace {

constexpr float kTwoPi      = 6.2831853f;
constexpr float kEaseRate   = 6;     // how fast the swing widens or settles, per second
constexpr float kMaxSpeed   = 30;    // a jump faster than this (a teleport) is no step

}  // namespace

void LimbSwing::add_limb(engine::SceneObject& part, float half_length, float side) {
    limbs_.push_back({engine::Ref<engine::SceneObject>(part), part.transform.local_position(), part.transform.local_rotation(),
                      half_length, side < 0 ? -1.0f : 1.0f});
}

void LimbSwing::on_update() {
    const float dt = float(engine::delta_time());
    const engine::Vec3 here = transform().position();
    if (!seen_ || !(dt > 0)) {
        last_position_ = here;
        seen_          = true;
        return;
    }
    engine::Vec3 moved = here - last_position_;
    last_position_     = here;
    moved.y            = 0;
    float speed        = glm::length(moved) / dt;
    if (!std::isfinite(speed) || speed > kMaxSpeed) speed = 0;
    const float wanted = std::clamp(speed / std::max(0.1f, run_speed), 0.0f, 1.0f);
    amount_ += (wanted - amount_) * std::min(1.0f, kEaseRate * dt);
    phase_   = std::fmod(phase_ + speed * dt / std::max(0.1f, stride) * kTwoPi, kTwoPi);
    angle_   = std::sin(phase_) * max_angle * amount_;
    for (Limb& limb : limbs_) pose(limb);
}

// Turns the part about the point at its top end: the centre moves round that point.
void LimbSwing::pose(Limb& limb) const {
    if (!limb.part) return;
    const engine::Quat swing = engine::euler(angle_ * limb.side, 0, 0);
    const engine::Vec3 top   = limb.rest_position + limb.rest_rotation * engine::Vec3(0, limb.half_length, 0);
    const engine::Quat turned = swing * limb.rest_rotation;
    limb.part->transform.set_local_rotation(turned);
    limb.part->transform.set_local_position(top + turned * engine::Vec3(0, -limb.half_length, 0));
}

}  // namespace scenes
