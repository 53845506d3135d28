#pragma once
// The scene "MainMenu": the menu's panels, the car selection with four cars, the garage (paint,
// wheels, spoilers, character skins) with its orbiting camera, the profile, the reward screens,
// the settings and the loading screen into the city.
#include "engine/core/scene.h"

namespace scenes {

void build_main_menu_scene(engine::Scene& scene);

}  // namespace scenes
