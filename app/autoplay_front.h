#pragma once
// The autoplay's front-end phases: from launch through the splash, the privacy gate, the daily
// reward, the profile, a car purchase and a garage choice, to the loading screen that enters the
// city. Each phase records its milestones on the driver and skips, with a warning, what it cannot
// play.
#include "app/autoplay_driver.h"

namespace app {

void play_front_end(AutoplayDriver& driver);

// The name of the active scene, or empty.
std::string active_scene_name(engine::Engine& engine);
// Waits until the active scene has that name.
bool wait_for_scene(AutoplayDriver& driver, const std::string& name, double limit);
// The active object under `root` (itself included) whose name starts with `prefix`, or null.
engine::SceneObject* find_active_below(engine::SceneObject& root, std::string_view prefix);
// The same over every loaded scene.
engine::SceneObject* find_active_named_like(engine::Engine& engine, std::string_view prefix);

}  // namespace app
