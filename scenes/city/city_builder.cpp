/*
 * Runs the part builders of the city in one build scope and gathers the references they return in
 * a CityObjects. The static pieces go under a single "City" root, while paths, traffic and the
 * road graph are built straight into the scene. All of them read the same unchanged layout, which
 * keeps the parts aligned with each other.
 */
#include "scenes/city/city_builder.h"

#include "engine/core/engine.h"
#include "scenes/city/city_buildings.h"
#include "scenes/city/city_park.h"
#include "scenes/city/city_paths.h"
#include "scenes/city/city_props.h"
#include "scenes/city/city_sky.h"
#include "scenes/city/city_streets.h"
#include "scenes/city/city_traffic.h"
#include "scenes/city/pedestrian_templates.h"
#include "scenes/city/traffic_car_templates.h"

namespace scenes::city {

namespace {

void build_static_world(engine::Scene& scene, const CityLayout& city, CityObjects& made) {
    engine::SceneObject& root = scene.create("City");
    made.root                 = root;
    made.ground               = build_ground(root, city);
    made.roads                = build_roads(root, city);
    made.sidewalks            = build_sidewalks(root, city);
    made.buildings            = build_buildings(root, city);
    ParkObjects park          = build_park(root, city);
    made.park                 = park.park;
    made.trees                = std::move(park.trees);
    made.neon_signs           = build_neon_signs(root, city);
    made.street_lights        = build_street_lights(root, city);
    SkyObjects sky            = build_sky(root);
    made.sun                  = sky.sun;
    made.sky                  = sky.sky;
    // Read from the sky object just built, so callers hold the same material that the sky draws
    // with.
    made.sky_material         = sky.sky->material;
}

}  // namespace

CityObjects build_city(engine::Scene& scene, const CityLayout& city) {
    // Declared first and so destroyed last: the objects start together only when the function
    // returns, after all the parts have been made.
    engine::Engine::BuildScope together(scene.engine());
    CityObjects                made;
    build_static_world(scene, city, made);

    PathObjects paths = build_paths(scene, city);
    made.paths_root   = paths.root;
    made.paths        = std::move(paths.paths);

    // The car templates must be ready before build_traffic, which takes them as an argument.
    made.traffic_car_templates = traffic_car_templates();
    made.pedestrian_templates  = pedestrian_templates();
    TrafficObjects traffic     = build_traffic(scene, city, made.traffic_car_templates);
    made.traffic               = traffic.system;
    made.lanes                 = std::move(traffic.lanes);
    made.traffic_cars          = std::move(traffic.cars);
    made.road_graph            = build_road_graph(scene, city);
    return made;
}

}  // namespace scenes::city
