#pragma once
// The splash scene (build index 1): the video stand-in, then five pictures, then "Loading".
#include "engine/core/scene.h"

namespace scenes {

void build_splash_scene(engine::Scene& scene);

}  // namespace scenes
