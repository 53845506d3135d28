#pragma once
// The pedestrian templates for the population manager: a figure of a few drawn parts (body,
// head, arms, legs) tagged "Pedestrian" on the layer "Pedestrians", with a capsule collider on a
// kinematic body, a trigger in front of it (where the player is noticed), the character kit's
// PathWalker (the manager hands it a path) and a Health. The template's origin is at the feet,
// so a copy made at a waypoint stands on the ground.
#include <vector>

#include "engine/core/engine.h"

namespace scenes::city {

inline constexpr char kPedestrianTag[]    = "Pedestrian";
inline constexpr char kPedestriansLayer[] = "Pedestrians";
inline constexpr int  kPedestrianLooks    = 4;

// The layer named "Pedestrians" (named on first use).
int pedestrians_layer();
// Look 0-3 (taken modulo the number of looks): its own clothes and walking pace.
engine::Engine::Template pedestrian_template(int look);
std::vector<engine::Engine::Template> pedestrian_templates();

}  // namespace scenes::city
