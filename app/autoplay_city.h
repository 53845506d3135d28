#pragma once
// The autoplay's city phases: the welcome scene, walking to a car and boarding it, a traffic
// takeover, the pedestrians, the five missions from offer to continue (driving along the minimap
// route and fighting with the weapon), a pause and resume, an interstitial, and leaving to the
// menu. Everything goes through the scene's buttons and the rig's and the car's input keys.
#include <functional>

#include "app/autoplay_driver.h"

namespace app {

// `pedestrians_spawned` tells how many pedestrians the population has spawned so far.
void play_city(AutoplayDriver& driver, const std::function<int()>& pedestrians_spawned);

}  // namespace app
