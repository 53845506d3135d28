/*
 * Turns the layout's traffic loops into pairs of lanes with cars on them, and its crossings into a
 * graph. For a loop, the rectangle is shifted to one side of the road centre lines, its corners
 * are cut, and the points become a lane object. One TrafficSystem serves all loops: it is set up
 * before the first spawn and given one loop's lanes at a time, so the order of steps matters.
 */
#include "scenes/city/city_traffic.h"

#include <string>

#include "engine/core/scene_object.h"

namespace scenes::city {

namespace {

constexpr float kCruiseSpeed = 9;

// Each corner becomes two points, one before and one after it, so a car turns 45 degrees twice.
std::vector<engine::Vec3> cut_corners(const std::vector<engine::Vec3>& corners) {
    // The list is closed: the index wraps at both ends, and adding n before subtracting 1 keeps
    // the unsigned index from going below zero. A corner at (10, 0, 50) between (10, 0, 10) and
    // (50, 0, 50) becomes (10, 0, 46) and (14, 0, 50). Sides must be longer than two cuts, 8, or
    // the points of neighbouring corners would pass each other; equal neighbours cannot be
    // normalized.
    std::vector<engine::Vec3> points;
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const engine::Vec3& before = corners[(i + n - 1) % n];
        const engine::Vec3& at     = corners[i];
        const engine::Vec3& after  = corners[(i + 1) % n];
        points.push_back(at + glm::normalize(before - at) * kLaneCornerCut);
        points.push_back(at + glm::normalize(after - at) * kLaneCornerCut);
    }
    return points;
}

kits::traffic::TrafficLane& add_lane(engine::SceneObject& lanes, const std::vector<engine::Vec3>& points) {
    engine::SceneObject& object = lanes.add_child("Lane " + std::to_string(lanes.child_count()));
    auto&                lane   = object.add<kits::traffic::TrafficLane>();
    for (const engine::Vec3& p : points) lane.add_point(p);
    return lane;
}

}  // namespace

std::vector<engine::Vec3> lane_points(const CityLayout& city, const TrafficLoop& loop, bool clockwise) {
    const float x0 = city.road_x(loop.x0), x1 = city.road_x(loop.x1);
    const float z0 = city.road_z(loop.z0), z1 = city.road_z(loop.z1);
    const float o  = city.lane_offset;
    // Right-hand traffic: clockwise runs just inside the rectangle, the other way just outside.
    if (clockwise)
        return cut_corners({{x0 + o, 0, z0 + o}, {x0 + o, 0, z1 - o}, {x1 - o, 0, z1 - o}, {x1 - o, 0, z0 + o}});
    // With roads at x 0 and 100 and an offset of 2, this lane runs at -2 and 102, the clockwise
    // one at 2 and 98. The corners are also listed the other way round, since their order is the
    // driving direction.
    return cut_corners({{x0 - o, 0, z0 - o}, {x1 + o, 0, z0 - o}, {x1 + o, 0, z1 + o}, {x0 - o, 0, z1 + o}});
}

TrafficObjects build_traffic(engine::Scene& scene, const CityLayout& city,
                             const std::vector<engine::Engine::Template>& car_templates) {
    TrafficObjects       made;
    engine::SceneObject& root   = scene.create("Traffic");
    engine::SceneObject& lanes  = root.add_child("Lanes");
    auto&                system = root.add<kits::traffic::TrafficSystem>();
    system.templates            = car_templates;
    system.cruise_speed         = kCruiseSpeed;
    system.spawn_on_start       = false;   // the cars are placed now, with the rest of the city
    made.system                 = system;

    for (const TrafficLoop& loop : city.traffic_loops) {
        // The system holds just this loop's two lanes while it spawns, so that loop.cars_per_lane
        // applies to them and earlier loops get no second set of cars. The full list is put back
        // after the last loop.
        system.lanes.clear();
        for (const bool clockwise : {true, false}) {
            auto& lane = add_lane(lanes, lane_points(city, loop, clockwise));
            lane.speed_limit = kCruiseSpeed + 3;
            system.lanes.emplace_back(lane);
            made.lanes.emplace_back(lane);
        }
        system.cars_per_lane = loop.cars_per_lane;
        system.spawn();
    }
    system.lanes = made.lanes;
    made.cars    = system.cars();
    return made;
}

engine::Ref<kits::minimap::RoadGraph> build_road_graph(engine::Scene& scene, const CityLayout& city) {
    engine::SceneObject& root  = scene.create("RoadGraph");
    auto&                graph = root.add<kits::minimap::RoadGraph>();
    // Must match the order in which the nodes are added below, column by column: with 9 roads
    // along z, crossing (2, 3) is node 21, and its neighbours (3, 3) and (2, 4) are 30 and 22.
    const auto node = [&](int i, int j) { return i * city.roads_z() + j; };
    for (int i = 0; i < city.roads_x(); ++i)
        for (int j = 0; j < city.roads_z(); ++j) graph.add_node(city.intersection(i, j));
    for (int i = 0; i < city.roads_x(); ++i)
        for (int j = 0; j < city.roads_z(); ++j) {
            // Linking only towards higher indices adds each road piece once.
            if (i + 1 < city.roads_x()) graph.add_edge(node(i, j), node(i + 1, j));
            if (j + 1 < city.roads_z()) graph.add_edge(node(i, j), node(i, j + 1));
        }
    return graph;
}

}  // namespace scenes::city
