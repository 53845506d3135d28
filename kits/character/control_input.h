#pragma once
// The kits' one door to the player's input: named axes (-1..1) and keys by name. Every kit
// component that reads the input goes through here.
#include <string_view>

namespace kits::character {

float input_axis(std::string_view name);
bool  input_key_held(std::string_view key);
bool  input_key_pressed(std::string_view key);  // went down this frame
// Named actions of the bindings ("fire", "run", "jump", ...).
bool  input_action_held(std::string_view action);
bool  input_action_pressed(std::string_view action);

}  // namespace kits::character
