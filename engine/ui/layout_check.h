#pragma once
// The layout rule a player relies on: every shown control, text and bar lies inside the window
// and clear of every screen reservation (the banners a screen shows). The check reads the user
// interface as it stands this frame and names each element that breaks the rule.
#include <string>
#include <vector>

#include "engine/ui/ui_system.h"

namespace engine {

// One line per element that breaks the rule, e.g.
//   "button 'Loading/daily_reward/close' lies under the bottom banner"
//   "text 'Menu/title' ('Streetline') leaves the window"
// Empty when the screen is sound. Elements that show nothing (an empty text, a transparent
// graphic, a backdrop that is neither a control nor a bar) are not checked, nor are those that a
// nearly opaque image drawn later covers whole (a loading cover over the HUD).
std::vector<std::string> layout_problems(const UiSystem& ui);

// The object's path from its root ("Loading/daily_reward/close").
std::string object_path(const SceneObject& object);

}  // namespace engine
