#pragma once
// Small static dressing: neon sign groups on facades that face a road (each group a parent with
// three or four lit children, shown one at a time by the world helpers) and street lights on
// the sidewalks. Neither collides.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "scenes/city/city_layout.h"

namespace scenes::city {

std::vector<engine::Ref<engine::SceneObject>> build_neon_signs(engine::SceneObject& parent, const CityLayout& city);
std::vector<engine::Ref<engine::SceneObject>> build_street_lights(engine::SceneObject& parent, const CityLayout& city);

}  // namespace scenes::city
