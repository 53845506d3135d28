#pragma once
// Parts of the main menu beyond its panel switches: the free-coins offer, the ad test panel in
// the settings (while the ad debug switch is on), and the screens whose messages show in the
// alert popup (not enough coins, the exit question).
#include <string>

#include "engine/core/scene_object.h"
#include "game/frontend/menu_controller.h"
#include "game/frontend/sound_controller.h"

namespace scenes {

// The "free coins for a video" button among the main menu panel's contents (its safe area), with
// its readiness check.
void build_free_coins_offer(engine::SceneObject& main_panel, SoundController& sound);

// The ad test panel: every test operation on a button, with slot numbers; opened from the
// settings panel's contents (its safe area, which the test panel covers) by a button that shows
// only while the ad debug switch is on.
void build_ad_test_panel(engine::SceneObject& settings_panel, SoundController& sound);

// An invisible screen whose message shows in the popup with an OK button whenever it is shown.
engine::SceneObject& alert_screen(engine::SceneObject& parent, std::string name, std::string title, std::string message);

// The exit confirmation as a popup question: Yes quits, No goes back to the main menu.
engine::SceneObject& exit_question(engine::SceneObject& canvas, MenuController& menu);

}  // namespace scenes
