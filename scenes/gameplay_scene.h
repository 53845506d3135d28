#pragma once
// The city scene "gameplay", assembled in code (see scenes/gameplay/gameplay_builder.h).
#include "engine/core/scene.h"

namespace scenes {

void build_gameplay_scene(engine::Scene& scene);

}  // namespace scenes
