#pragma once
// The game's additions to two kits, acting on gameplay::Instance:
// - riding: after the character kit mounts the motorbike or bicycle, the two-wheelers run under
//   physics, the on-screen buttons hide and the traffic marker rides along; 1.5 s after leaving
//   they park again, the buttons return and the marker is let go;
// - damage: after the vehicle kit accepts a damaging collision of a car, the repair button shows
//   and, at that point of the first-time guidance, the damage voice line plays.
// The city scene controller installs them when it is created; scenes may install them earlier.
namespace kits::character {
class RideAction;
}
namespace kits::vehicle {
class CarController;
}

void install_gameplay_hooks();

void gameplay_after_mount(kits::character::RideAction& action);
void gameplay_after_leave(kits::character::RideAction& action);
void gameplay_after_damage(kits::vehicle::CarController& car);
