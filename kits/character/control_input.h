#pragma once
// The kits' one door to the player's input: named axes (-1..1) and keys by name. Every kit
// component that reads the input goes through here.
#include <string_view>

namespace kits::character {

float input_axis(std::string_view name);
bool  input_key_held(std::string_view key);
bool  input_key_pressed(std::string_view key);  // went down this frame

}  // namespace kits::character
