#pragma once
// Builds the city's static world and its traffic into a scene, from a layout:
//   "City"       ground, roads, sidewalks, buildings, park, neon signs, street lights, sun, sky
//   "Paths"      the pedestrians' walking paths
//   "Traffic"    the lanes and the traffic cars, placed now
//   "RoadGraph"  the minimap's roads
// Everything made starts its lifecycle together when the build ends. Static pieces only hold
// data: nothing here works each frame except the traffic cars.
#include "engine/core/scene.h"
#include "scenes/city/city_layout.h"
#include "scenes/city/city_objects.h"

namespace scenes::city {

CityObjects build_city(engine::Scene& scene, const CityLayout& city);

}  // namespace scenes::city
