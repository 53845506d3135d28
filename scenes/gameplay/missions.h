#pragma once
// The five missions spread over the city: per mission the start marker, the start zone
// "missionN", the route targets to its start and while it runs, the content `level[i]` (the
// target zone "missionNend" for missions 1-4 and the enemy group with its enemies, each with
// health, a brain that fights the player, a health bar, and its death wired to the mission's
// counter), the places the body is put during missions, and the nine cut-scenes. Also the door
// zone with its three doors and the vehicle area.
#include "scenes/gameplay/gameplay_assembly.h"

namespace scenes::city_play {

inline constexpr int   kMissionEnemies[5] = {7, 2, 10, 5, 5};
inline constexpr float kEnemyHealth       = 50;   // two hits of the player's weapon
inline constexpr double kCutsceneLengths[9] = {25, 10, 17, 18.5, 29.1, 12, 15, 25, 9.5};

void build_missions(Assembly& a);
void build_cutscenes(Assembly& a);
void build_door_and_vehicle_zones(Assembly& a);

}  // namespace scenes::city_play
