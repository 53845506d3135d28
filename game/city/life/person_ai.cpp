/*
 * Walks a pedestrian along a PathPeople by moving its rigid body. SetPath chooses the nearest
 * waypoint; each update then steps towards it, or sideways while the player is inside the trigger,
 * and turns towards the waypoint in both cases. Reaching a waypoint advances the index, and
 * passing the end of an open path destroys the person. A collision with the player sets
 * stopWalking, which ends these steps and leaves the body to physics.
 */
#include "game/city/life/person_ai.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "game/city/life/population_manager.h"

namespace {

constexpr char  kPlayerTag[]       = "Player";
constexpr char  kFallTrigger[]     = "Fall";
constexpr float kStandingDistance  = 0.00001f;  // closer than this: no walking direction
constexpr float kStandingOffsetSq  = 1e-10f;    // a smaller squared offset: no turning

}  // namespace

void PersonAI::on_start() {
    rb = object().get<engine::RigidBody>();
    if (!rb) {
        engine::log_error("PersonAI on '" + object().name + "' needs a rigid body on its own object; it will not move");
        return;
    }
    // Keeps contacts from tipping the person over while it walks; turning is done through the
    // transform instead. knock_over lifts the constraint.
    rb->constraints = engine::Constraints::freeze_rotation;
    rb->sleep();
}

void PersonAI::on_update() {
    if (!path || !currentWaypoint || stopWalking) return;
    if (isPlayerInFront)
        MoveSideways();
    else
        MoveTowardsWaypoint();
    // Runs after the move, so when a waypoint has just been reached the turn already aims at the
    // next one.
    RotateTowardsWaypoint();
}

// Walking starts at the nearest waypoint, not the first, so a person placed halfway along
// continues from there. A path without live waypoints leaves currentWaypoint empty, and on_update
// then does nothing.
void PersonAI::SetPath(PathPeople* new_path) {
    path = new_path;
    currentWaypoint      = new_path ? new_path->GetClosestWaypoint(transform().position()) : nullptr;
    currentWaypointIndex = new_path ? new_path->index_of(currentWaypoint.get()) : 0;
}

bool PersonAI::can_move() const { return static_cast<bool>(rb); }

void PersonAI::MoveTowardsWaypoint() {
    if (!can_move()) return;
    const engine::Vec3 position = transform().position();
    const engine::Vec3 target   = currentWaypoint->transform.position();
    const engine::Vec3 offset   = target - position;
    const float        length   = glm::length(offset);
    // Guards the division: standing exactly on the waypoint would otherwise give an invalid
    // direction.
    const engine::Vec3 direction = length < kStandingDistance ? engine::Vec3(0) : offset / length;
    // The direction has length 1, so speed 2 over a 0.02 s frame moves the person 0.04 units.
    rb->move_position(position + direction * speed * float(engine::delta_time()));
    // Uses the distance from before this frame's move, so an arrival is noticed one update later.
    if (length < kReachDistance) UpdateWaypointIndex();
}

void PersonAI::UpdateWaypointIndex() {
    const int count = static_cast<int>(path->waypoints.size());
    int       index = path->reversePath ? currentWaypointIndex - 1 : currentWaypointIndex + 1;
    // With 4 waypoints, forward from 3 gives 4 and reverse from 0 gives -1. An open path ends
    // there; a looped one goes on at 0 or 3.
    if (index >= count || index < 0) {
        if (!path->looped) {
            engine().destroy(object());
            return;
        }
        index = path->reversePath ? count - 1 : 0;
    }
    currentWaypointIndex = index;
    currentWaypoint      = path->waypoints[static_cast<std::size_t>(index)];
}

void PersonAI::RotateTowardsWaypoint() {
    if (!currentWaypoint) return;
    const engine::Vec3 offset = currentWaypoint->transform.position() - transform().position();
    // Too short an offset has no usable direction for look_rotation, so the present rotation is
    // kept.
    if (glm::dot(offset, offset) < kStandingOffsetSq) return;
    const engine::Quat target = engine::look_rotation(offset, engine::kUp);
    // Covers a share of the remaining turn: speed 2 and a 0.02 s frame give 4 percent, so the turn
    // slows as it nears the target.
    transform().set_rotation(engine::slerp(transform().rotation(), target, float(engine::delta_time()) * speed));
}

engine::Vec3 PersonAI::sideways_direction() const {
    engine::Vec3 right = transform().right();
    right.y            = 0;
    if (glm::dot(right, right) < 1e-12f) {
        // Facing straight up or down: the right axis has no horizontal part; take the one of the
        // heading's horizontal part instead, or world right.
        engine::Vec3 forward = transform().forward();
        forward.y            = 0;
        if (glm::dot(forward, forward) < 1e-12f) return engine::kRight;
        // A heading along +z gives +x here.
        right = glm::cross(engine::kUp, forward);
    }
    return glm::normalize(right);
}

float PersonAI::obstacle_distance(const engine::Vec3& direction, float max_distance) const {
    // Written as a negation so that a NaN distance is rejected too.
    if (!(max_distance > 0)) return -1;
    auto hits = engine::physics(engine()).raycast_all(transform().position(), direction, max_distance, obstacleMask,
                                                      engine::QueryTriggers::ignore);
    // Returns the first hit that counts, and so relies on raycast_all listing hits from near to
    // far.
    for (const auto& hit : hits) {
        if (!hit.collider) continue;
        const engine::SceneObject& hit_object = hit.collider->object();
        // The ray starts at the person's own position, so its own colliders and those of its
        // children must not count as obstacles.
        if (&hit_object == &object() || hit_object.is_descendant_of(object())) continue;
        return hit.distance;
    }
    return -1;
}

// The side step aims at a fixed point: `sidewaysDistance` to the right of where the step began
// (the right taken then), or half a unit short of an obstacle in the way, whichever is nearer.
// Each frame covers `sidewaysSpeed` x frame time of the remaining way, so the step settles there.
void PersonAI::MoveSideways() {
    if (!can_move()) return;
    const engine::Vec3 position = transform().position();
    if (!side_step_started_) {
        side_step_started_   = true;
        side_step_origin_    = position;
        side_step_direction_ = sideways_direction();
    }
    const engine::Vec3 direction = side_step_direction_;
    // Measures what is left along the stored direction. With sidewaysDistance 2 and 0.5 already
    // covered, 1.5 remains.
    const float remaining = glm::dot(side_step_origin_ + direction * sidewaysDistance - position, direction);
    const float hit       = obstacle_distance(direction, sidewaysDistance);
    // With 1.5 remaining and an obstacle 1.2 away, the reach is 0.7. An obstacle closer than the
    // gap makes it negative, which moves the person back from it.
    const float reach     = hit < 0 ? remaining : std::min(remaining, hit - kObstacleGap);
    const engine::Vec3 target = position + direction * reach;
    // The clamp holds the share at 1 on a long frame, so the step cannot overshoot its target.
    rb->move_position(engine::lerp(position, target, engine::clamp01(sidewaysSpeed * float(engine::delta_time()))));
}

bool PersonAI::is_player(const engine::SceneObject& other) { return other.tag == kPlayerTag; }

void PersonAI::on_trigger_enter(engine::Collider& other) {
    if (!is_player(other.object())) return;
    isPlayerInFront = true;
    if (rb) rb->set_velocity(engine::Vec3(0));
}

void PersonAI::on_trigger_exit(engine::Collider& other) {
    if (!is_player(other.object())) return;
    isPlayerInFront    = false;
    // Makes the next encounter take a new origin and direction instead of going on towards the old
    // point.
    side_step_started_ = false;
}

void PersonAI::on_collision_enter(const engine::Contact& contact) {
    // Also checks the object that owns the body, so a hit by a collider on an untagged child of
    // the player counts.
    const bool by_player = is_player(contact.other_object) ||
                           (contact.other_body && is_player(contact.other_body->object()));
    if (!by_player || stopWalking) return;
    knock_over(contact);
}

void PersonAI::knock_over(const engine::Contact& contact) {
    // Rotation must be free before the force is applied, or the person could not topple.
    if (rb) rb->constraints = engine::Constraints::none;
    if (rb) rb->add_force(contact.impulse / float(engine::Time::kFixedStep) * forceMultiplier, engine::ForceMode::impulse);
    stopWalking = true;
    // The person leaves the population's records before its object is destroyed, while the pointer
    // is still valid.
    if (PopulationManager::instance) PopulationManager::instance->RemovePerson(&object());
    engine().destroy(object());
    if (animator) animator->fire_trigger(kFallTrigger);
}
