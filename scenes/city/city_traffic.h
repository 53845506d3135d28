#pragma once
// The traffic: for every traffic loop of the layout, two closed lanes round its rectangle (one
// each way, both on the right-hand side of the road, corners cut short so cars stay inside the
// crossings), a TrafficSystem on the root "Traffic" that puts the loop's cars on them at build
// time, and the road graph of the minimap over every road centre line.
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "kits/minimap/road_graph.h"
#include "kits/traffic/traffic_car.h"
#include "kits/traffic/traffic_lane.h"
#include "kits/traffic/traffic_system.h"
#include "scenes/city/city_layout.h"

namespace scenes::city {

// How far before and after a corner a lane turns.
inline constexpr float kLaneCornerCut = 4.0f;

// The lane points of a loop, in driving order; clockwise seen from above keeps the loop's
// blocks on the driver's right.
std::vector<engine::Vec3> lane_points(const CityLayout& city, const TrafficLoop& loop, bool clockwise);

struct TrafficObjects {
    engine::Ref<kits::traffic::TrafficSystem>           system;
    std::vector<engine::Ref<kits::traffic::TrafficLane>> lanes;
    std::vector<engine::Ref<kits::traffic::TrafficCar>>  cars;
};

// The root "Traffic" in the scene with its lanes under "Lanes" and its cars as children.
TrafficObjects build_traffic(engine::Scene& scene, const CityLayout& city,
                             const std::vector<engine::Engine::Template>& car_templates);

// The root "RoadGraph": a node per crossing, an edge per road piece between neighbours.
engine::Ref<kits::minimap::RoadGraph> build_road_graph(engine::Scene& scene, const CityLayout& city);

}  // namespace scenes::city
