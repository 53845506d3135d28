#pragma once
// An enemy's mind, next to its Health: when the target is within sight_range it walks to it on the
// ground, and when it is within attack_range it stands and strikes the target's Health every
// attack_interval seconds. It does nothing once its own Health is dead, and stops striking a dead
// target.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class RigidBody;
}

namespace kits::character {

class Health;

class EnemyBrain : public engine::Component {
public:
    enum class State { idle, chasing, attacking, dead };

    engine::Ref<engine::SceneObject> target;                 // whom it hunts (the player's body)
    float                            sight_range     = 40;
    float                            attack_range    = 2.5f;
    float                            attack_damage   = 10;
    double                           attack_interval = 1;    // seconds between strikes
    float                            move_speed      = 3;
    float                            turn_speed      = 360;  // degrees per second

    void on_update() override;
    void on_disable() override;

    State state() const { return state_; }
    int   strikes() const { return strikes_; }

private:
    Health* own_health() const;
    Health* target_health() const;
    void    chase(const engine::Vec3& to_target, double dt);
    void    attack(const engine::Vec3& to_target, double dt);
    void    go_idle();
    engine::RigidBody* own_body();

    // Its own health and body, held between frames.
    mutable engine::HeldComponent<Health>    health_;
    engine::HeldComponent<engine::RigidBody> body_;
    State  state_       = State::idle;
    int    strikes_     = 0;
    double next_strike_ = 0;
};

}  // namespace kits::character
