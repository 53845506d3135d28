#pragma once
// Showing and hiding scene objects named by the scene's fields. An unset field is reported with
// the caller's place in the code and skipped, so the rest of the step still runs.
#include <source_location>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace shell {

void show(const engine::Ref<engine::SceneObject>& object,
          std::source_location where = std::source_location::current());
void hide(const engine::Ref<engine::SceneObject>& object,
          std::source_location where = std::source_location::current());
void set_shown(const engine::Ref<engine::SceneObject>& object, bool shown,
               std::source_location where = std::source_location::current());

}  // namespace shell
