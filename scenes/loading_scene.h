#pragma once
// The scene "Loading": the waiting panel, the privacy terms (every launch) and the daily-reward
// panel, then the main menu.
#include "engine/core/scene.h"

namespace scenes {

void build_loading_scene(engine::Scene& scene);

}  // namespace scenes
