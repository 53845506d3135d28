#pragma once
// The player's roster in the city: four cars with every per-car object (child 0 the parking
// marker, the door with its animator, the driver and the getting-in and -out figures and their
// places, the car camera, where the body reappears, the boarding zone "PlayerN"), the motorbike
// and the bicycle (child 0 the stand), the parked and the flyable helicopter (child 1 flies), the
// spawn point of chosen vehicles, the start places of the body, the traffic marker, and the
// garage's wheel and spoiler components over the four cars.
#include "scenes/gameplay/gameplay_assembly.h"

namespace scenes::city_play {

inline constexpr int kWheelSets = 3;
inline constexpr int kSpoilers  = 2;

// The paint the city's car i shares with the menu's car i.
std::shared_ptr<engine::Material> player_car_paint(int car);

void build_player_vehicles(Assembly& a);

}  // namespace scenes::city_play
