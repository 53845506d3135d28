#include "kits/character/control_input.h"

namespace kits::character {

// Until the platform's input service lands, nothing is pressed.
float input_axis(std::string_view) { return 0; }
bool  input_key_held(std::string_view) { return false; }
bool  input_key_pressed(std::string_view) { return false; }

}  // namespace kits::character
