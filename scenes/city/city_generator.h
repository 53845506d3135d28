#pragma once
// Makes the city's plan. The same seed gives the same city on every run and machine build, so
// places, paths and lanes stay where the scenes and tests expect them.
#include "scenes/city/city_layout.h"

namespace scenes::city {

inline constexpr unsigned long long kCitySeed = 20240611ULL;

// An 8 x 8 grid of 40 m blocks between 10 m roads, centred on the world origin.
CityLayout make_city_layout(unsigned long long seed = kCitySeed);

}  // namespace scenes::city
