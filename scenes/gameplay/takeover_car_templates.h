#pragma once
// The drivable copies that the traffic takeover makes in place of a traffic car, one template per
// car number (0-17), in the number's paint. Children by index play the takeover's roles:
//   0 "driver door"  animator: the entry animation on creation, the exit controller at exit
//   1 "getin figure", 2 "getin camera", 3 "door open", 4 "driver", 5 "getout figure", 6 "exit marker"
// (1-6 start hidden); the shell and the minimap view follow.
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/media/animation_controller.h"

namespace scenes::city_play {

inline constexpr int kTakeoverRoles = 7;

engine::Engine::Template takeover_car_template(int number);
std::vector<engine::Engine::Template> takeover_car_templates();
// The controller the takeover gives child 0 when the player gets out.
std::shared_ptr<engine::AnimationController> takeover_exit_controller();

}  // namespace scenes::city_play
