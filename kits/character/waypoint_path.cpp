/*
 * Reads a path straight from the child list of its object and stores no copy, so adding, removing
 * or reordering children changes the indices at once.
 */
#include "kits/character/waypoint_path.h"

namespace kits::character {

int WaypointPath::waypoint_count() const { return int(object().child_count()); }

engine::SceneObject& WaypointPath::waypoint(int index) const {
    // A negative index is swapped for child_count(), one past the last child, so it fails the same
    // range check as an index that is too large.
    return object().child(index < 0 ? object().child_count() : std::size_t(index));
}

int WaypointPath::nearest_waypoint(const engine::Vec3& position) const {
    return engine::nearest_index(waypoint_count(), position, [this](int i) { return waypoint_position(i); });
}

int WaypointPath::index_of(const engine::SceneObject& point) const {
    for (int i = 0; i < waypoint_count(); ++i)
        if (&waypoint(i) == &point) return i;
    return -1;
}

engine::SceneObject& WaypointPath::add_waypoint(const engine::Vec3& position) {
    engine::SceneObject& point = object().add_child("Waypoint");
    point.transform.set_position(position);
    return point;
}

int WaypointPath::next_index(int index, bool reverse) const {
    const int count = waypoint_count();
    if (count == 0) return -1;
    // With 3 waypoints, 2 forwards gives 3, which wraps to 0 on a looped path and ends an open one
    // with -1.
    const int next = index + (reverse ? -1 : 1);
    if (next >= 0 && next < count) return next;
    if (!looped) return -1;
    return next < 0 ? count - 1 : 0;
}

}  // namespace kits::character
