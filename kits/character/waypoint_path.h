#pragma once
// A walking path: its waypoints are the path object's children, in child order. A looped path
// goes from the last waypoint back to the first.
#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace kits::character {

class WaypointPath : public engine::Component {
public:
    bool looped = false;  // after the last waypoint comes the first

    int                  waypoint_count() const;
    // Waypoint i (0 <= i < waypoint_count(); throws std::out_of_range otherwise).
    engine::SceneObject& waypoint(int index) const;
    engine::Vec3         waypoint_position(int index) const { return waypoint(index).transform.position(); }
    // The waypoint nearest to a world position (the earlier one on equal distances); -1 when the
    // path has none.
    int nearest_waypoint(const engine::Vec3& position) const;
    // The index of a waypoint object of this path, or -1.
    int index_of(const engine::SceneObject& waypoint) const;
    // A new waypoint child named "Waypoint" at a world position, at the end of the path.
    engine::SceneObject& add_waypoint(const engine::Vec3& position);
    // The waypoint after `index` walking forwards (or backwards when `reverse`); -1 past the end of
    // an open path.
    int next_index(int index, bool reverse) const;
};

}  // namespace kits::character
