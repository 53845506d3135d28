#pragma once
// The driving control type as the game keeps it under "MobileControl", so that the choice made in
// the settings holds in the city and in later runs: 0 the steering wheel, 1 the touch-screen
// arrow buttons, 2 tilt, 3 the joystick. Any other stored value leaves the kit's type as it is.
#include <optional>

namespace frontend {

// The stored value of one of the kit's control types; nullopt for a type the kit does not have.
std::optional<int> stored_control(int kit_type);
// The kit's control type a stored value selects; nullopt where it leaves the type unchanged.
std::optional<int> control_of_stored(int stored);

}  // namespace frontend
