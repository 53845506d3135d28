/*
 * Forwards each query to the engine's input object, fetched anew on every call, so nothing is
 * cached here and the answer reflects the input state at the moment of asking.
 */
#include "kits/character/control_input.h"

#include "engine/platform/input.h"

namespace kits::character {

float input_axis(std::string_view name) { return engine::input().axis(name); }
bool  input_key_held(std::string_view key) { return engine::input().key_held(key); }
bool  input_key_pressed(std::string_view key) { return engine::input().key_pressed(key); }
bool  input_action_held(std::string_view action) { return engine::input().action_held(action); }
bool  input_action_pressed(std::string_view action) { return engine::input().action_pressed(action); }

}  // namespace kits::character
