/*
 * Spawns pedestrians at waypoints near and ahead of the player, and destroys those that end up
 * both far away and outside the forward cone. A due late step runs the populate pass before the
 * cleanup pass. Both first copy the player's placement into pass_centre_ and pass_forward_, which
 * the distance and angle tests then read. A spawn adds to people and restarts the waypoint's
 * cool-down, so it can rule out later waypoints of the same pass.
 */
#include "game/city/life/population_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/app_statics.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "kits/character/path_walker.h"
#include "kits/character/waypoint_path.h"

engine::Ref<PopulationManager> PopulationManager::instance;

namespace {

engine::AppStatic reset_population_manager_instance{[] { PopulationManager::instance = {}; }};

// Placements are floats: a point put exactly on a cone's edge measures a few millionths of a
// degree off. Angles this close to a limit count as on it.
constexpr double kAngleTolerance = 1e-4;

}  // namespace

void PopulationManager::on_start() {
    people.clear();
    waypointTimers.clear();
    instance = this;
    // Stamped with the current time rather than the time plus spawnInterval, so the start imposes
    // no cool-down.
    register_waypoints(engine::scaled_time());
}

void PopulationManager::register_waypoints(double now) {
    for (const auto& path : paths) {
        if (!path) continue;
        // A waypoint listed in two paths shares one entry, because the key is its life token and
        // not its place in a list.
        for (const auto& waypoint : path->waypoints)
            if (waypoint) waypointTimers[waypoint->life_token().get()] = WaypointTimer{waypoint->life_token(), now};
    }
}

void PopulationManager::on_late_update() {
    const double now = engine::scaled_time();
    if (engine::Time::reached(now, nextUpdateTime)) {
        PopulateNearPlayer();
        CleanupFarPeople();
        // Counted from this step, not from the missed due time: a pass due at 2.0 that runs at 2.3
        // is followed by one at 4.3, with no burst of catch-up passes.
        nextUpdateTime = now + updateInterval;
    }
    // Runs after the passes, so a pedestrian destroyed elsewhere since the last purge still counts
    // towards maxPeople in this step's pass.
    purge_destroyed();
}

// Leaves nextUpdateTime alone, so the scheduled pass still comes when it was due.
void PopulationManager::CustomUpdate() {
    PopulateNearPlayer();
    CleanupFarPeople();
}

float PopulationManager::angle_to_front(const engine::Vec3& point) const {
    const glm::dvec3 forward(pass_forward_);
    const glm::dvec3 to_point(point - pass_centre_);
    const double     lengths = glm::length(forward) * glm::length(to_point);
    if (lengths < 1e-12) return 0;
    // Rounding can push the cosine slightly past 1, where acos gives NaN, hence the clamp. With
    // forward (0,0,1) and an offset of (3,0,3) the dot product is 3, the lengths multiply to about
    // 4.243, and the result is 45 degrees.
    const double c = std::clamp(glm::dot(forward, to_point) / lengths, -1.0, 1.0);
    return static_cast<float>(glm::degrees(std::acos(c)));
}

void PopulationManager::take_player_placement() {
    pass_centre_  = player->transform.position();
    pass_forward_ = player->transform.forward();
}

engine::Vec3 PopulationManager::waypoint_position(const engine::SceneObject& waypoint) {
    // Waypoints of a path share their parent: its world matrix is worked out once per pass.
    const engine::SceneObject* parent = waypoint.parent();
    if (!parent) return waypoint.transform.local_position();
    // Only the last parent is remembered, so the matrix is reused across consecutive waypoints
    // with the same parent and worked out again when the parent changes.
    if (parent != cached_parent_) {
        cached_parent_        = parent;
        cached_parent_matrix_ = parent->transform.world_matrix();
    }
    return engine::Vec3(cached_parent_matrix_ * engine::Vec4(waypoint.transform.local_position(), 1.0f));
}

bool PopulationManager::waypoint_ready(const engine::SceneObject* waypoint, double now) const {
    // A waypoint added after the start has no entry yet: it is ready the first time a pass sees it.
    const double* ready_at = waypoint_ready_time(waypoint);
    return !ready_at || engine::Time::reached(now, *ready_at);
}

const double* PopulationManager::waypoint_ready_time(const engine::SceneObject* waypoint) const {
    if (!waypoint) return nullptr;
    auto it = waypointTimers.find(waypoint->life_token().get());
    // Points into the map entry: later inserts leave it valid, but the clear in on_start does not.
    return it == waypointTimers.end() ? nullptr : &it->second.ready_at;
}

bool PopulationManager::may_spawn_at(const engine::SceneObject& waypoint, const engine::Vec3& position,
                                     double now) const {
    const float d = engine::distance(position, pass_centre_);
    // Both limits are inclusive: with the defaults, waypoints exactly 2 or 10 units away pass.
    if (d < minSpawnDistance || d > spawnRadius) return false;
    if (static_cast<int>(people.size()) >= maxPeople) return false;
    if (!waypoint_ready(&waypoint, now)) return false;
    if (IsPersonNearWaypoint(&waypoint)) return false;
    // Half the opening lies on each side of forward, so the default 45 allows 22.5 degrees either
    // way.
    return angle_to_front(position) <= frontAngle / 2 + kAngleTolerance;
}

void PopulationManager::PopulateNearPlayer() {
    if (!player) {
        engine::log_error("PopulationManager: player is not set; no pedestrians are spawned");
        return;
    }
    const double now = engine::scaled_time();
    take_player_placement();
    // The cache compares parent pointers only, so without this reset a parent that moved since the
    // last pass would keep its old matrix.
    cached_parent_ = nullptr;
    for (const auto& path : paths) {
        if (!path) continue;
        // Index by index: a spawn never changes a path's list, but stays safe if it did.
        for (std::size_t i = 0; i < path->waypoints.size(); ++i) {
            engine::SceneObject* waypoint = path->waypoints[i].get();
            if (!waypoint) continue;
            const engine::Vec3 position = waypoint_position(*waypoint);
            if (may_spawn_at(*waypoint, position, now)) spawn_at(*waypoint, position, now);
        }
    }
}

void PopulationManager::spawn_at(engine::SceneObject& waypoint, const engine::Vec3& at, double now) {
    if (personPrefabs.empty()) {
        engine::log_error("PopulationManager: personPrefabs is empty; no pedestrian can be spawned");
        return;
    }
    const int  count  = static_cast<int>(personPrefabs.size());
    const auto& made  = personPrefabs[static_cast<std::size_t>(engine().random().range(0, count))];
    if (!made) {
        engine::log_error("PopulationManager: a personPrefabs entry is empty; no pedestrian is spawned");
        return;
    }
    const engine::Vec3 point    = engine().random().inside_unit_sphere();
    // The random point is doubled and its height dropped: the pedestrian lands up to 2 units from
    // the waypoint horizontally, at the waypoint's height. The limits in may_spawn_at were
    // measured to the waypoint itself, not to this point.
    const engine::Vec3 position{at.x + 2 * point.x, at.y, at.z + 2 * point.z};
    engine::SceneObject& person = engine().instantiate(made, position, engine::identity_rotation());

    auto* walker = person.get_in_children<kits::character::PathWalker>(true);
    auto* walked = waypoint.parent() ? waypoint.parent()->get<kits::character::WaypointPath>() : nullptr;
    if (!walker)
        engine::log_error("PopulationManager: the pedestrian '" + person.name + "' has no path-walking AI");
    else if (!walked)
        engine::log_error("PopulationManager: the parent of waypoint '" + waypoint.name + "' has no waypoint path");
    else
        walker->set_path(walked);

    // Reached even when no path could be set, so such a pedestrian still counts towards maxPeople,
    // starts the cool-down and can be cleaned up later.
    people.emplace_back(person);
    waypointTimers[waypoint.life_token().get()] = WaypointTimer{waypoint.life_token(), now + spawnInterval};
}

void PopulationManager::CleanupFarPeople() {
    if (!player) return;
    take_player_placement();
    const engine::Vec3 centre = pass_centre_;
    // Walks backwards because RemovePerson erases from the list: the entries that shift down have
    // already been visited.
    for (std::size_t i = people.size(); i-- > 0;) {
        if (i >= people.size() || !people[i]) continue;
        engine::SceneObject& person   = *people[i];
        const engine::Vec3   position = person.transform.position();
        // Both conditions must hold. With the defaults, a pedestrian 20 units away stays at 25
        // degrees off forward but goes at 40, since the keep cone reaches 30 on each side.
        if (engine::distance(position, centre) > spawnRadiusToRemove &&
            angle_to_front(position) > removeAngle / 2 + kAngleTolerance) {
            RemovePerson(&person);
            engine().destroy(person);
        }
    }
}

bool PopulationManager::IsPersonNearWaypoint(const engine::SceneObject* waypoint) const {
    if (!waypoint) return false;
    const engine::Vec3 at = waypoint->transform.position();
    for (const auto& person : people)
        if (person && engine::distance(person->transform.position(), at) < proximityRadius) return true;
    return false;
}

void PopulationManager::RemovePerson(const engine::SceneObject* person) {
    if (!person) return;
    auto it = std::find_if(people.begin(), people.end(), [person](const auto& p) { return p.get() == person; });
    if (it != people.end()) people.erase(it);
}

void PopulationManager::purge_destroyed() {
    // An object marked for destruction may still be reachable through its reference, so the
    // pending flag is tested as well as the empty reference.
    std::erase_if(people, [](const auto& p) { return !p || p->destroy_pending(); });
}
