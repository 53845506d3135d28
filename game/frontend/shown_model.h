#pragma once
// The model a garage component works on: the first entry of its model list that exists and is
// active in the scene.
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace frontend {

// Index of the shown model, or nothing when no entry qualifies.
std::optional<int> shown_model_index(const std::vector<engine::Ref<engine::SceneObject>>& models);

// Shows or hides an object that may be missing.
void set_shown(const engine::Ref<engine::SceneObject>& object, bool shown);

}  // namespace frontend
