/*
 * Holds a cached list of route points and its length, and rebuilds both only when ends_changed
 * reports a difference from the ends last routed. recompute records those ends first, then either
 * clears the route or has route_between snap both ends to the road graph and ask it for a path.
 */
#include "kits/minimap/minimap_route.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace kits::minimap {

void MinimapRoute::on_enable() { recompute(); }

void MinimapRoute::on_late_update() {
    if (ends_changed()) recompute();
}

bool MinimapRoute::ends_changed() const {
    // True only while old points remain, so the route is cleared once and later steps do nothing.
    if (!start || !destination) return !points_.empty();  // an end cleared or destroyed
    if (routed_start_ != start || routed_destination_ != destination) return true;
    // Movement is measured from where the last route was made, not from the last step, so slow
    // drift adds up until it passes the limit.
    return engine::distance(start->transform.position(), routed_from_) > recompute_distance ||
           engine::distance(destination->transform.position(), routed_to_) > recompute_distance;
}

void MinimapRoute::recompute() {
    routed_start_       = start;
    routed_destination_ = destination;
    if (!start || !destination) {
        clear_route();
        return;
    }
    routed_from_ = start->transform.position();
    routed_to_   = destination->transform.position();
    route_between(routed_from_, routed_to_);
}

void MinimapRoute::clear_route() {
    points_.clear();
    length_ = 0;
}

RoadGraph* MinimapRoute::road_graph() {
    // The graph found is kept in `roads`, so the search is repeated only while that reference is
    // empty.
    if (!roads) roads = engine().find_first<RoadGraph>();
    return roads.get();
}

void MinimapRoute::route_between(const engine::Vec3& from, const engine::Vec3& to) {
    clear_route();
    RoadGraph* graph = road_graph();
    auto       a     = graph ? graph->snap(from) : std::nullopt;
    auto       b     = graph ? graph->snap(to) : std::nullopt;
    if (a && b) points_ = graph->route(*a, *b);
    if (points_.empty()) {
        if (!warned_no_roads_)
            engine::log_warning("MinimapRoute on '" + object().name +
                                "': no road leads from the start to the destination; showing the straight line");
        warned_no_roads_ = true;
        points_          = {from, to};
    }
    for (std::size_t i = 1; i < points_.size(); ++i) length_ += engine::distance(points_[i - 1], points_[i]);
}

}  // namespace kits::minimap
