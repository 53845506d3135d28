#pragma once
// The buildings: one static box per footprint, on the "Buildings" layer, drawn with the shared
// facade material of its style.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "scenes/city/city_layout.h"

namespace scenes::city {

inline constexpr char kBuildingsLayer[] = "Buildings";

// The layer named "Buildings" (named on first use).
int buildings_layer();

std::vector<engine::Ref<engine::SceneObject>> build_buildings(engine::SceneObject& parent, const CityLayout& city);

}  // namespace scenes::city
