#pragma once
// A pedestrian's own agent: walks a PathPeople path waypoint by waypoint when given one, stops and
// steps aside while the player stands in its trigger, and is knocked over (and leaves the
// population) when the player's body runs into it. The pedestrian needs a rigid body on its own
// object; moves go through the body and take effect at the next physics step.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/media/animator.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigid_body.h"
#include "game/city/life/path_people.h"

class PersonAI : public engine::Component {
public:
    static constexpr float kReachDistance = 0.1f;  // a waypoint closer than this is reached
    static constexpr float kObstacleGap   = 0.5f;  // the side step stops this short of an obstacle

    float                         speed            = 2;   // walking speed, also the turning rate
    float                         sidewaysSpeed    = 2;   // share of the remaining side step per second
    float                         sidewaysDistance = 2;   // length of the side step and of its probe
    engine::LayerMask             obstacleMask;           // layers that limit the side step
    engine::Ref<engine::Animator> animator;               // gets "Fall" when knocked over; optional
    float                         forceMultiplier  = 1;   // scale of the knock-back

private:
    engine::Ref<PathPeople>          path;                      // set only by SetPath
    engine::Ref<engine::SceneObject> currentWaypoint;           // the waypoint walked to
    int                              currentWaypointIndex = 0;  // its index in path->waypoints
    bool                             isPlayerInFront      = false;
    engine::Ref<engine::RigidBody>   rb;                        // the pedestrian's own body
    bool                             stopWalking          = false;  // knocked over: no more walking
    bool                             side_step_started_   = false;  // the side step's start is taken
    engine::Vec3                     side_step_origin_{0};           // where the side step began
    engine::Vec3                     side_step_direction_{0};        // the pedestrian's right then

public:
    void on_start() override;
    void on_update() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
    void on_collision_enter(const engine::Contact& contact) override;

    // Walks `new_path` from its waypoint nearest to the pedestrian.
    void SetPath(PathPeople* new_path);
    void MoveTowardsWaypoint();
    void MoveSideways();
    void RotateTowardsWaypoint();
    void UpdateWaypointIndex();

    // The horizontal direction of a side step: the pedestrian's own right.
    engine::Vec3 sideways_direction() const;

    // State, for the scene tools and tests.
    PathPeople*          walked_path() const { return path.get(); }
    engine::SceneObject* current_waypoint() const { return currentWaypoint.get(); }
    int                  current_waypoint_index() const { return currentWaypointIndex; }
    bool                 player_in_front() const { return isPlayerInFront; }
    bool                 stopped_walking() const { return stopWalking; }

private:
    static bool is_player(const engine::SceneObject& other);
    bool        can_move() const;
    void        knock_over(const engine::Contact& contact);
    // The distance to the first obstacle along `direction` within `max_distance`, skipping the
    // pedestrian's own colliders; negative when there is none.
    float       obstacle_distance(const engine::Vec3& direction, float max_distance) const;
};
