#pragma once
// The route drawn on the minimap: from a starting point to a destination along the scene's road
// graph. Either end may be empty (or destroyed); then there is no route. The route is worked out
// again in the late step when an end is swapped or has moved more than `recompute_distance` since
// the last time, so the game may point the ends at whatever it likes during its frame. While the
// route's object is hidden the route does nothing; it catches up when shown.
//
// Without a road graph, or when no road joins the two ends, the route is the straight line
// between them (with one warning), so the player still sees where to go.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "kits/minimap/road_graph.h"

namespace kits::minimap {

class MinimapRoute : public engine::Component {
public:
    engine::Ref<engine::SceneObject> start;                // the body the player controls
    engine::Ref<engine::SceneObject> destination;          // where the route leads
    engine::Ref<RoadGraph>           roads;                // empty: the first road graph in the loaded scenes
    float                            recompute_distance = 3;  // world units an end may move before a new route

    void set_start(engine::Ref<engine::SceneObject> object) { start = std::move(object); }
    void set_destination(engine::Ref<engine::SceneObject> object) { destination = std::move(object); }
    void clear_destination() { destination = {}; }

    void on_enable() override;
    void on_late_update() override;

    // The route's points, first at the start's end; empty when there is no route.
    const std::vector<engine::Vec3>& route_points() const { return points_; }
    float route_length() const { return length_; }
    // Works the route out now, whether or not an end moved (after the road graph changed).
    void recompute();

private:
    bool ends_changed() const;
    void clear_route();
    void route_between(const engine::Vec3& from, const engine::Vec3& to);
    RoadGraph* road_graph();

    std::vector<engine::Vec3>        points_;
    float                            length_ = 0;
    engine::Ref<engine::SceneObject> routed_start_;        // the ends the current route was made for
    engine::Ref<engine::SceneObject> routed_destination_;
    engine::Vec3                     routed_from_{};
    engine::Vec3                     routed_to_{};
    bool                             warned_no_roads_ = false;
};

}  // namespace kits::minimap
