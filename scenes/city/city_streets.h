#pragma once
// The ground, the roads and the sidewalks. Only the ground collides: roads and sidewalks are
// thin drawn boxes lying on it, so wheels and feet meet one flat surface at y = 0.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "scenes/city/city_layout.h"

namespace scenes::city {

inline constexpr float kSidewalkHeight = 0.1f;

engine::SceneObject& build_ground(engine::SceneObject& parent, const CityLayout& city);
// One long strip per road, along Z then along X.
std::vector<engine::Ref<engine::SceneObject>> build_roads(engine::SceneObject& parent, const CityLayout& city);
// One pad per block (the park's too), under its buildings.
std::vector<engine::Ref<engine::SceneObject>> build_sidewalks(engine::SceneObject& parent, const CityLayout& city);

}  // namespace scenes::city
