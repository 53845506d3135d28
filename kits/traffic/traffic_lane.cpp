/*
 * Treats the lane object's children as a closed loop of points, read from the scene on each call,
 * so moved, added or removed children count at once. Wrapping the index in point() lets the other
 * methods ask for point(i + 1) at the last point and get the first.
 */
#include "kits/traffic/traffic_lane.h"

#include <limits>

#include "engine/core/scene_object.h"

namespace kits::traffic {

int TrafficLane::point_count() const { return int(object().child_count()); }

engine::Vec3 TrafficLane::point(int index) const {
    const int count = point_count();
    // With 4 points, index 4 gives 0 and -1 gives 3.
    const int i     = ((index % count) + count) % count;
    return object().child(std::size_t(i)).transform.position();
}

int TrafficLane::next(int index) const {
    const int count = point_count();
    return count == 0 ? -1 : (((index + 1) % count) + count) % count;
}

int TrafficLane::nearest_point(const engine::Vec3& position) const {
    return engine::nearest_index(point_count(), position, [this](int i) { return point(i); });
}

int TrafficLane::point_ahead(const engine::Vec3& position) const {
    const int count = point_count();
    // Gives -1 for an empty lane and 0 for a single point.
    if (count < 2) return count - 1;
    int   best      = 0;
    float best_dist = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        const float d = engine::distance(engine::closest_on_segment(position, point(i), point(i + 1)), position);
        // Strictly less, so on a tie, as at a shared corner, the earlier stretch wins.
        if (d < best_dist) {
            best      = next(i);
            best_dist = d;
        }
    }
    return best;
}

float TrafficLane::length() const {
    float total = 0;
    // The last round measures the closing leg back to the first point.
    for (int i = 0; i < point_count(); ++i) total += engine::distance(point(i), point(i + 1));
    return total;
}

engine::SceneObject& TrafficLane::add_point(const engine::Vec3& position) {
    engine::SceneObject& p = object().add_child("LanePoint");
    p.transform.set_position(position);
    return p;
}

}  // namespace kits::traffic
