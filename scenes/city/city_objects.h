#pragma once
// What build_city made, for the gameplay scene to wire up: handles to the static world, the
// walking paths, the traffic and the templates of traffic cars and pedestrians.
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/sky_settings.h"
#include "kits/character/waypoint_path.h"
#include "kits/minimap/road_graph.h"
#include "kits/traffic/traffic_car.h"
#include "kits/traffic/traffic_lane.h"
#include "kits/traffic/traffic_system.h"

namespace scenes::city {

struct CityObjects {
    engine::Ref<engine::SceneObject>              root;           // "City", parent of the static world
    engine::Ref<engine::SceneObject>              ground;         // ground collider and plane
    std::vector<engine::Ref<engine::SceneObject>> roads;
    std::vector<engine::Ref<engine::SceneObject>> sidewalks;
    std::vector<engine::Ref<engine::SceneObject>> buildings;      // static boxes on "Buildings"
    engine::Ref<engine::SceneObject>              park;
    std::vector<engine::Ref<engine::SceneObject>> trees;
    std::vector<engine::Ref<engine::SceneObject>> neon_signs;     // groups of 3-4 children, one shown at a time
    std::vector<engine::Ref<engine::SceneObject>> street_lights;
    engine::Ref<engine::Light>                    sun;
    engine::Ref<engine::SkySettings>              sky;
    std::shared_ptr<engine::Material>             sky_material;   // carries "_Rotation"

    engine::Ref<engine::SceneObject>                       paths_root;  // "Paths"
    std::vector<engine::Ref<kits::character::WaypointPath>> paths;

    engine::Ref<kits::minimap::RoadGraph>                road_graph;
    engine::Ref<kits::traffic::TrafficSystem>           traffic;       // on "Traffic"; the cars are its children
    std::vector<engine::Ref<kits::traffic::TrafficLane>> lanes;
    std::vector<engine::Ref<kits::traffic::TrafficCar>>  traffic_cars;
    std::vector<engine::Engine::Template>               traffic_car_templates;  // by car number 0-17
    std::vector<engine::Engine::Template>               pedestrian_templates;
};

}  // namespace scenes::city
