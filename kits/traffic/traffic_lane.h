#pragma once
// A traffic lane: a closed loop through the lane object's children (in child order), driven in
// that order; after the last point comes the first.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace kits::traffic {

class TrafficLane : public engine::Component {
public:
    float speed_limit = 12;   // units per second; cars cruise at no more than this

    int          point_count() const;
    // Point i, taken round the loop (any integer; the lane must have a point).
    engine::Vec3 point(int index) const;
    int          next(int index) const;
    // The point nearest to a world position (earlier on equal distances); -1 without points.
    int          nearest_point(const engine::Vec3& position) const;
    // The end point of the stretch of the loop nearest to a world position: where a car standing
    // there drives to next. -1 without points.
    int          point_ahead(const engine::Vec3& position) const;
    // The total length round the loop.
    float        length() const;
    engine::SceneObject& add_point(const engine::Vec3& position);
};

}  // namespace kits::traffic
