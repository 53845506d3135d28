#pragma once
// The game's build list: the five scenes by build index and name. The boot scene (index 0) is
// the one the app loads at start.
#include <vector>

#include "engine/core/scene.h"

namespace scenes {

std::vector<engine::SceneEntry> build_list();

}  // namespace scenes
