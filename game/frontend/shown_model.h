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

// Puts the next model out on the stage: the entry after the first one that is active itself
// (wrapping, skipping missing entries) is shown and every other entry hidden, so exactly one is
// out. With none out, the first existing entry is shown. Returns its index, or nothing when the
// list holds no existing entry.
std::optional<int> show_next_model(const std::vector<engine::Ref<engine::SceneObject>>& models);

// Shows or hides an object that may be missing.
void set_shown(const engine::Ref<engine::SceneObject>& object, bool shown);

}  // namespace frontend
