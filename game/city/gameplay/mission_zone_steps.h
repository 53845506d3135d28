#pragma once
// Steps that the on-foot and the in-car trigger handlers share at mission target zones.
#include "game/city/gameplay/scene_switches.h"

class gameplay;

namespace city {

inline constexpr int    kArrivalScene         = 6;     // `cutscene` entry of the mission-4 arrival
inline constexpr double kArrivalSceneDelay    = 1;     // seconds before the arrival cut-scene
inline constexpr double kArrivalOnFoot        = 15;    // its length when the player walked in
inline constexpr double kArrivalInCar         = 11;    // its length when the player drove in
inline constexpr int    kArrivalPlace         = 4;     // `gangster_position` entry after it
inline constexpr float  kStoppedDrag          = 50;    // a car stopped at a target
inline constexpr float  kStartZoneDrag        = 3;     // a car inside a mission start zone
inline constexpr float  kLeftStartZoneDrag    = 0.01f; // a car that left it

// The enemy group of mission `mission` (0 to 4), or empty.
Object enemy_group(const gameplay& city_scene, int mission);
// Stops the car in use and hides the driving controls.
void stop_car_at_target(gameplay& city_scene);
// The arrival cut-scene begins: cut-scene on, music paused, route cleared, minimap hidden.
void begin_arrival_scene(gameplay& city_scene);
// The arrival cut-scene ends: body placed, cut-scene off, music and minimap back.
void end_arrival_scene(gameplay& city_scene);

}  // namespace city
