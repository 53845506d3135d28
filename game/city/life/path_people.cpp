/*
 * Keeps the waypoint list that walkers follow by index; searches skip or reject entries whose
 * object is gone.
 */
#include "game/city/life/path_people.h"

#include <limits>

void PathPeople::AddWaypoint(engine::Vec3 position) {
    engine::SceneObject& waypoint = object().add_child("Waypoint");
    waypoint.transform.set_position(position);
    waypoints.emplace_back(waypoint);
}

engine::SceneObject* PathPeople::GetClosestWaypoint(engine::Vec3 position) const {
    engine::SceneObject* closest = nullptr;
    float                best    = std::numeric_limits<float>::infinity();
    for (const auto& waypoint : waypoints) {
        if (!waypoint) continue;
        const float d = engine::distance(waypoint->transform.position(), position);
        // Starting from infinity lets the first live waypoint win, and the strict comparison then
        // keeps the earlier of two equals.
        if (d < best) {
            best    = d;
            closest = waypoint.get();
        }
    }
    return closest;
}

int PathPeople::index_of(const engine::SceneObject* waypoint) const {
    // Without this test, null would match the first emptied entry and return its index.
    if (!waypoint) return -1;
    for (std::size_t i = 0; i < waypoints.size(); ++i)
        if (waypoints[i].get() == waypoint) return static_cast<int>(i);
    return -1;
}
