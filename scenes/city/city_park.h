#pragma once
// The park block: a lawn on its lot with trees round an open middle, where the helicopter pad
// lies. Tree trunks are static obstacles on the "Buildings" layer.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "scenes/city/city_layout.h"

namespace scenes::city {

struct ParkObjects {
    engine::Ref<engine::SceneObject>              park;
    std::vector<engine::Ref<engine::SceneObject>> trees;
};

// Radius round the park's centre that stays free of trees.
inline constexpr float kParkClearing = 10.0f;

ParkObjects build_park(engine::SceneObject& parent, const CityLayout& city);

}  // namespace scenes::city
