#pragma once
// Keeps a small crowd of pedestrians around the player. Every `updateInterval` seconds of game
// time, in the late step, it spawns pedestrians at path waypoints ahead of the player at a
// moderate distance, then removes those that are both far away and outside the player's forward
// view. Every late step it forgets pedestrians destroyed by anything else.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/city/life/path_people.h"

// A waypoint's cool-down: the game time before which it may not spawn. The waypoint's life token is
// held so that its key is never reused by another object while the entry exists.
struct WaypointTimer {
    std::shared_ptr<engine::LifeToken> waypoint;
    double                             ready_at = 0;
};

class PopulationManager : public engine::Component {
public:
    std::vector<engine::Engine::Template> personPrefabs;            // pedestrian templates (path-walking AI)
    engine::Ref<engine::SceneObject>      player;                   // the body followed; set from outside
    std::vector<engine::Ref<PathPeople>>  paths;                    // their waypoints are the spawn points
    float                                 spawnRadius         = 10; // farthest spawn distance
    float                                 spawnRadiusToRemove = 15; // beyond this a pedestrian may go
    float                                 minSpawnDistance    = 2;  // nearest spawn distance
    int                                   maxPeople           = 10; // most pedestrians tracked at once
    double                                spawnInterval       = 5;  // a waypoint's cool-down after a spawn, game seconds
    float                                 proximityRadius     = 3;  // no spawn with a pedestrian this near
    float                                 frontAngle          = 45; // full opening of the spawn cone, degrees
    float                                 removeAngle         = 60; // full opening of the keep cone, degrees

private:
    std::vector<engine::Ref<engine::SceneObject>>        people;          // spawned and still tracked
    std::unordered_map<const engine::LifeToken*, WaypointTimer> waypointTimers;  // per waypoint: ready again at

public:
    static engine::Ref<PopulationManager> instance;

private:
    double updateInterval = 2;  // seconds of game time between passes
    double nextUpdateTime = 0;  // game time of the next pass

    // Placements taken once per pass.
    engine::Vec3               pass_centre_{0};
    engine::Vec3               pass_forward_{0, 0, 1};
    const engine::SceneObject* cached_parent_ = nullptr;
    engine::Mat4               cached_parent_matrix_{1};

public:
    void on_start() override;
    void on_late_update() override;

    // Both passes at once, outside the cadence.
    void CustomUpdate();
    void PopulateNearPlayer();
    void CleanupFarPeople();
    // A tracked, still existing pedestrian strictly closer than proximityRadius to the waypoint.
    bool IsPersonNearWaypoint(const engine::SceneObject* waypoint) const;
    // Stops tracking the pedestrian (it is not destroyed).
    void RemovePerson(const engine::SceneObject* person);

    // State, for the scene tools and tests.
    const std::vector<engine::Ref<engine::SceneObject>>& tracked_people() const { return people; }
    double next_update_time() const { return nextUpdateTime; }
    // The game time before which the waypoint may not spawn; none for a waypoint never registered.
    const double* waypoint_ready_time(const engine::SceneObject* waypoint) const;

private:
    // The unsigned angle in degrees between the player's forward direction and the direction to
    // the point (0 at the player's own position), with the player placed as at the pass's start.
    float angle_to_front(const engine::Vec3& point) const;
    bool  waypoint_ready(const engine::SceneObject* waypoint, double now) const;
    bool  may_spawn_at(const engine::SceneObject& waypoint, const engine::Vec3& position, double now) const;
    void  spawn_at(engine::SceneObject& waypoint, const engine::Vec3& position, double now);
    void  take_player_placement();
    engine::Vec3 waypoint_position(const engine::SceneObject& waypoint);
    void  register_waypoints(double now);
    void  purge_destroyed();
};
